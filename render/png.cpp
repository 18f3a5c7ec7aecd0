// PNG files through cairo.
#include "render/render.h"

#include "host/file_write.h"
#include "host/sheet_catalogue.h"
#include "host/text_file.h"

#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace reef::render {

namespace {

// Callers may pass a null `error` when they want only the result.
void Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
}

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto* writer = static_cast<FileWriter*>(closure);
    return writer->Write({reinterpret_cast<const char*>(data), length}) ? CAIRO_STATUS_SUCCESS
                                                                        : CAIRO_STATUS_WRITE_ERROR;
}

// The closure is a view of the bytes still unread, and each call takes its share off the front. A
// request for more than is left fails without copying anything.
cairo_status_t ReadFromBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* rest = static_cast<std::string_view*>(closure);
    if (rest->size() < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, rest->data(), length);
    rest->remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

// Answers an empty string when the data decodes. `png` is a copy of the caller's view, so the
// reader can consume it without moving the caller's.
std::string PngDecodeProblem(std::string_view png) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadFromBytes, &png);
    // On failure cairo returns a surface in an error state rather than null, so the status is read
    // first and the surface destroyed either way.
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
        Fail(error, path + ": cannot be written (the image is empty or its pixels do not match its size)");
        return false;
    }
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, image.width);
    if (stride != image.width * 4) {
        Fail(error, path + ": cannot be written (the image is too wide)");
        return false;
    }
    // The file is written by us rather than by cairo, whose writer reports every failure alike, and whole
    // or not at all (see FileWriter): a link at `path` is replaced, a device or a pipe there refused.
    FileWriter writer(path);
    if (!writer.Open(error)) return false;
    // cairo only reads the pixels here, but its API takes them mutable.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.pixels.data()));
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.width, image.height, stride);
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, WriteToFile, &writer);
    cairo_surface_destroy(surface);
    // A failed write is told by the writer, with its reason; any other failure is cairo's.
    if (status != CAIRO_STATUS_SUCCESS && status != CAIRO_STATUS_WRITE_ERROR) {
        Fail(error, path + ": cannot be written (" + cairo_status_to_string(status) + ")");
        return false;
    }
    return writer.Commit(error);
}

bool DecodePng(std::string_view png, Image& out, std::string* error) {
    // The header is read before anything is decoded: a small file may state a huge size.
    uint32_t width = 0, height = 0;
    if (std::string problem = PngProblem(png, width, height); !problem.empty()) {
        Fail(error, "it " + problem);
        return false;
    }
    cairo_surface_t* loaded = cairo_image_surface_create_from_png_stream(ReadFromBytes, &png);
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        Fail(error, "it cannot be decoded (its image data is damaged or does not fill its size)");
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

bool ReadPng(const std::string& path, Image& out, std::string* error) {
    const std::optional<std::string> bytes = ReadWholeFile(path, error, kMaxAtlasFile);
    if (!bytes) return false;
    std::string why;
    if (DecodePng(*bytes, out, &why)) return true;
    Fail(error, path + ": cannot be read (" + why + ")");
    return false;
}

} // namespace reef::render
