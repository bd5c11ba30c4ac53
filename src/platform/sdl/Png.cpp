/*
 * Converts between raw RGBA pixels and PNG data in memory, using stb for both directions. Encoding
 * gathers stb's output chunks in a vector, and WritePng hands that finished vector to the atomic
 * file writer. Failure comes back as an empty vector or false.
 */
#include "platform/sdl/Png.h"

#include <string_view>

#include "platform/store/AtomicFile.h"

// stb's single-header libraries, compiled here once (their folder is a system include: their own code is
// not held to our warning flags).
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace decant::sdl {

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out;
    // Widening before multiplying keeps a large width times height from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return out;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    // A failed write may leave some bytes behind, so they are dropped and empty keeps meaning
    // failure.
    if (!stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4)) out.clear();
    return out;
}

bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> png = EncodePng(width, height, rgba);
    if (png.empty()) return false;
    return store::WriteFileAtomic(path,
                                  std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

bool DecodePng(const std::vector<std::uint8_t>& png, int* width, int* height,
               std::vector<std::uint8_t>* rgba) {
    // stb takes the length as an int.
    if (png.empty() || png.size() > 0x7FFFFFFF) return false;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` only receives the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
    if (!pixels) return false;
    rgba->assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    *width = w;
    *height = h;
    return true;
}

}  // namespace decant::sdl
