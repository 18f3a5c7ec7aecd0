// Rasterising the host's draw list with cairo and pango, PNG files and their comparison.
#pragma once

#include "host/draw_list.h"
#include "host/ui_host.h"

#include <cstdint>
#include <string>
#include <vector>

namespace reef::render {

// Pixels, 8-bit ARGB premultiplied, row-major, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

/// Draws the current screen of `host` at `pixels_per_point` (1: 960 x 640 points -> 960 x 640 pixels).
/// `painter` draws the world and the user-render areas; nullptr draws neither.
void RenderScreen(const UIHost& host, const WorldPainter* painter, Image& out, float pixels_per_point = 1);

bool WritePng(const Image& image, const std::string& path, std::string* error);
bool ReadPng(const std::string& path, Image& out, std::string* error);

struct Comparison {
    long differing = 0; // pixels differing by more than the level threshold in some channel
    long total = 0;
    bool same_size = true;
};
/// Compares two images; `marked` (if given) receives `actual` with the differing pixels marked.
Comparison Compare(const Image& expected, const Image& actual, int level_threshold, Image* marked);

} // namespace reef::render
