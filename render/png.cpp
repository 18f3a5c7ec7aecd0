// PNG files through cairo.
#include "render/render.h"

#include <cairo.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace reef::render {

namespace {

void Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
}

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto* f = static_cast<std::FILE*>(closure);
    return std::fwrite(data, 1, length, f) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

cairo_status_t ReadFromBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* rest = static_cast<std::string_view*>(closure);
    if (rest->size() < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, rest->data(), length);
    rest->remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::string PngDecodeProblem(std::string_view png) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadFromBytes, &png);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status == CAIRO_STATUS_SUCCESS) return {};
    // The decoder reports a damaged stream as a lack of memory; what it means is that the data is wrong.
    return status == CAIRO_STATUS_NO_MEMORY || status == CAIRO_STATUS_READ_ERROR
               ? "cannot be decoded (its image data is damaged or does not fill its size)"
               : std::string("cannot be decoded (") + cairo_status_to_string(status) + ")";
}

bool WritePng(const Image& image, const std::string& path, std::string* error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != size_t(image.width) * size_t(image.height)) {
        Fail(error, path + ": cannot write PNG: the image is empty or its pixels do not match its size");
        return false;
    }
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, image.width);
    if (stride != image.width * 4) {
        Fail(error, path + ": cannot write PNG: image too wide");
        return false;
    }
    // cairo only reads the pixels here, but its API takes them mutable.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.pixels.data()));
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.width, image.height, stride);
    // The file is opened here rather than by cairo, whose writer reports every failure alike. It is a new
    // file beside `path`, renamed over it once whole: a symbolic link at `path` is replaced rather than
    // followed, and no reader sees half a picture.
    static std::atomic<unsigned> written{0};
    const std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(written++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        Fail(error, path + ": cannot write PNG: " + std::strerror(errno));
        if (fd >= 0) {
            ::close(fd);
            std::remove(temp.c_str());
        }
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_status_t status = cairo_surface_write_to_png_stream(surface, WriteToFile, f);
    cairo_surface_destroy(surface);
    bool closed = std::fclose(f) == 0;
    bool renamed = status == CAIRO_STATUS_SUCCESS && closed && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!renamed) {
        Fail(error,
             path + ": cannot write PNG: " +
                 (status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status) : std::strerror(errno)));
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, Image& out, std::string* error) {
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
    } else {
        Fail(error, path + ": cannot read PNG: " + std::strerror(errno));
        return false;
    }
    cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
    cairo_status_t status = cairo_surface_status(loaded);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        Fail(error, path + ": cannot read PNG: " + cairo_status_to_string(status));
        return false;
    }
    int w = cairo_image_surface_get_width(loaded), h = cairo_image_surface_get_height(loaded);
    out.width = w;
    out.height = h;
    out.pixels.assign(size_t(w) * size_t(h), 0);
    // Paint whatever format the file decoded to (RGB, grey, with or without alpha) onto ARGB32.
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(out.pixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, loaded, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    cairo_surface_destroy(loaded);
    return true;
}

} // namespace reef::render
