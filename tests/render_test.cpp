#include "render/render.h"

#include <gtest/gtest.h>
