/*
 * Writes a tiny image with WritePng and reads it back through libpng's simplified API, so the
 * writer is judged by an independent reader. Bad sizes and paths must return false.
 */
#include "engine/render/PngWriter.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace cw {
namespace {

// The random number keeps test runs that share the temporary folder from overwriting each other's
// files.
std::filesystem::path TempFile(const std::string& name) {
    std::random_device rd;
    return std::filesystem::temp_directory_path() / ("crosswind-png-" + std::to_string(rd()) + "-" + name);
}

TEST(PngWriterTest, WritesPixelsThatReadBackTheSameTopRowFirst) {
    constexpr int w = 3, h = 2;
    std::vector<unsigned char> rgba(w * h * 4);
    // Neighbouring bytes differ, so swapped rows or channels would show. The last one, 23 * 11 + 3
    // = 256, wraps to 0.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>(i * 11 + 3);
    rgba[3] = 0;  // a see-through pixel keeps its alpha
    const auto file = TempFile("round.png");
    ASSERT_TRUE(WritePng(file, w, h, rgba));

    png_image image;
    // libpng expects a cleared structure with its version set before reading begins.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.string().c_str())) << image.message;
    image.format = PNG_FORMAT_RGBA;
    EXPECT_EQ(image.width, png_uint_32(w));
    EXPECT_EQ(image.height, png_uint_32(h));
    std::vector<unsigned char> back(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr)) << image.message;
    EXPECT_EQ(back, rgba);
    std::filesystem::remove(file);
}

TEST(PngWriterTest, RefusesPixelsOfTheWrongSizeAndUnwritablePaths) {
    // One byte short of the 64 that 4x4 RGBA needs.
    EXPECT_FALSE(WritePng(TempFile("short.png"), 4, 4, std::vector<unsigned char>(4 * 4 * 4 - 1)));
    EXPECT_FALSE(WritePng(TempFile("empty.png"), 0, 0, {}));
    EXPECT_FALSE(WritePng("/nonexistent-folder/shot.png", 1, 1, std::vector<unsigned char>(4)));
}

}  // namespace
}  // namespace cw
