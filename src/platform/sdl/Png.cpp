#include "platform/sdl/Png.h"

#include <array>
#include <cstring>
#include <string>

#include "platform/store/AtomicFile.h"

namespace decant::sdl {

namespace {

std::uint32_t Crc(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0xFFFFFFFFu) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    for (std::size_t i = 0; i < n; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t Get32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
    Put32(out, static_cast<std::uint32_t>(body.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    Put32(ihdr, static_cast<std::uint32_t>(width));
    Put32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    Chunk(out, "IHDR", ihdr);

    // Raw scanlines, each led by filter type 0.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((row + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const std::uint8_t* src = rgba.data() + row * static_cast<std::size_t>(y);
        raw.insert(raw.end(), src, src + row);
    }
    // zlib stream of stored blocks (at most 65535 bytes each) and the Adler-32 of the raw data.
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n & 0xFF));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
        return false;
    std::vector<std::uint8_t> png = EncodePng(width, height, rgba);
    return store::WriteFileAtomic(path,
                                  std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

bool DecodeStoredPng(const std::vector<std::uint8_t>& png, int* width, int* height,
                     std::vector<std::uint8_t>* rgba) {
    static const std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || std::memcmp(png.data(), kSig, 8) != 0) return false;
    std::size_t p = 8;
    std::vector<std::uint8_t> z;
    int w = 0, h = 0;
    while (p + 12 <= png.size()) {
        std::uint32_t len = Get32(&png[p]);
        if (p + 12 + len > png.size()) return false;
        std::string type(reinterpret_cast<const char*>(&png[p + 4]), 4);
        const std::uint8_t* body = &png[p + 8];
        if (Get32(body + len) != (Crc(&png[p + 4], len + 4) ^ 0xFFFFFFFFu)) return false;
        if (type == "IHDR") {
            if (len != 13 || body[8] != 8 || body[9] != 6) return false;
            w = static_cast<int>(Get32(body));
            h = static_cast<int>(Get32(body + 4));
        } else if (type == "IDAT") {
            z.insert(z.end(), body, body + len);
        }
        p += 12 + len;
    }
    if (w <= 0 || h <= 0 || z.size() < 6) return false;
    std::vector<std::uint8_t> raw;
    std::size_t q = 2;
    for (;;) {
        if (q + 5 > z.size()) return false;
        bool last = z[q] & 1;
        if ((z[q] >> 1) != 0) return false;  // only stored blocks
        std::size_t n = z[q + 1] | (z[q + 2] << 8);
        q += 5;
        if (q + n > z.size()) return false;
        raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(q),
                   z.begin() + static_cast<std::ptrdiff_t>(q + n));
        q += n;
        if (last) break;
    }
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    if (raw.size() != (row + 1) * static_cast<std::size_t>(h)) return false;
    rgba->assign(row * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        if (raw[(row + 1) * static_cast<std::size_t>(y)] != 0) return false;
        std::memcpy(rgba->data() + row * static_cast<std::size_t>(y),
                    &raw[(row + 1) * static_cast<std::size_t>(y) + 1], row);
    }
    *width = w;
    *height = h;
    return true;
}

}  // namespace decant::sdl
