#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace decant::sdl {

// Encodes 8-bit RGBA pixels (rows top to bottom, 4 bytes a pixel) as a compressed PNG (stb's image writer:
// header only, so the browser build has it too). Empty when the pixels do not match the size.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);

// Reads an 8-bit RGBA (or RGB, grey) PNG into RGBA pixels, for tests and tools. False on anything that does
// not decode.
bool DecodePng(const std::vector<std::uint8_t>& png, int* width, int* height,
               std::vector<std::uint8_t>* rgba);

}  // namespace decant::sdl
