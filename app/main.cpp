/*
 * Passes the command line to reef::app::Main and returns its status.
 */
#include "app/app.h"

int main(int argc, char** argv) {
    return reef::app::Main(argc, argv);
}
