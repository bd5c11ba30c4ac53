#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace decant::sdl {

// Encodes 8-bit RGBA pixels (rows top to bottom, 4 bytes a pixel) as a PNG with stored (uncompressed)
// deflate blocks: no compression library needed, and any PNG reader opens it.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);

// Reads back a PNG written by EncodePng (stored blocks only), for tests and tools. False on anything else.
bool DecodeStoredPng(const std::vector<std::uint8_t>& png, int* width, int* height,
                     std::vector<std::uint8_t>* rgba);

}  // namespace decant::sdl
