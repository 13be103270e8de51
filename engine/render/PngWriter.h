// Saves a drawn frame as a PNG file (screenshots and the screenshot tests), through libpng.
#pragma once

#include <filesystem>
#include <vector>

namespace cw {

// `rgba` holds width x height pixels, top row first. False (logged, naming the file) when the
// size does not match the pixels or the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace cw
