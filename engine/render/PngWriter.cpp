/*
 * Checks that the buffer matches the given size, then hands it to libpng's simplified write API;
 * either failure is logged and returns false.
 */
#include "engine/render/PngWriter.h"

#include "engine/core/Log.h"

#include <png.h>

#include <cstring>
#include <string>

namespace cw {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<unsigned char>& rgba) {
    // Widened before multiplying, so large sizes do not overflow int. A 2x3 image needs exactly 24
    // bytes.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        Log::Error("WritePng " + file.string() + ": " + std::to_string(rgba.size()) + " bytes are not " + std::to_string(width) +
                   "x" + std::to_string(height) + " RGBA pixels");
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    // The positive row stride, in bytes, tells libpng that the top row comes first.
    if (!png_image_write_to_file(&image, file.string().c_str(), 0, rgba.data(), png_int_32(width) * 4, nullptr)) {
        Log::Error("WritePng " + file.string() + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace cw
