// Screenshot encoding on a real 1080 x 2400 frame (the gallery's game board at that shape): stb's image
// writer, which the front end uses, against the stored-block encoder it replaced (kept here as the
// yardstick). Each reports its bytes; the /write forms include the atomic replace with its flush to disk.
#ifdef DECANT_HAVE_SDL

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/Png.h"
#include "platform/store/AtomicFile.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Four bytes per pixel, rows packed without padding; an empty rgba is how BM_Png recognises that
// no picture was loaded.
struct Frame {
    int width = 0, height = 0;
    Bytes rgba;
};

// The lambda runs on the first call only, so the benchmarks share one decoded frame and reading
// the file stays out of the timed loops.
const Frame& GalleryFrame() {
    static const Frame frame = [] {
        Frame f;
        const fs::path path = fs::path(DECANT_SOURCE_DIR) / "docs/screens/game-1080x2400.png";
        Bytes png;
        if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
            std::array<std::uint8_t, 65536> buf;
            // A read may fill only part of the buffer, so just the first n bytes are appended;
            // zero ends the loop, at the end of the file or on an error.
            for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), file)) > 0;)
                png.insert(png.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n));
            std::fclose(file);
        }
        decant::sdl::DecodePng(png, &f.width, &f.height, &f.rgba);
        return f;
    }();
    return frame;
}

// The earlier encoder: filter 0 on every row, deflate's stored blocks, no compression.
std::uint32_t Crc(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0xFFFFFFFFu) {
    // Each entry is one byte value put through eight shifts of the reflected CRC-32, so the loop
    // below takes a whole byte per step.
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
    // The register is returned without the final inversion CRC-32 asks for; Chunk applies it.
    return crc;
}
// PNG integers are stored most significant byte first: 1080 becomes 00 00 04 38.
void Put32(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}
// The length counts the body alone, while the CRC covers type and body; start is therefore taken
// after the length is written. For IHDR the length is 13 and the CRC runs over 17 bytes.
void Chunk(Bytes& out, const char* type, const Bytes& body) {
    Put32(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}
Bytes StoredPng(int width, int height, const Bytes& rgba) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Put32(ihdr, static_cast<std::uint32_t>(width));
    Put32(ihdr, static_cast<std::uint32_t>(height));
    // Eight bits per channel, colour type 6 (RGBA), then deflate, the standard filter set and no
    // interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    // At 1080 pixels a row is 4320 bytes, 4321 with its filter byte, so 2400 rows make 10,370,400
    // raw bytes.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    Bytes raw;
    raw.reserve((row + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const std::uint8_t* src = rgba.data() + row * static_cast<std::size_t>(y);
        raw.insert(raw.end(), src, src + row);
    }
    Bytes z = {0x78, 0x01};
    std::size_t pos = 0;
    // A stored block holds at most 65535 bytes because its length field has 16 bits. The
    // 10,370,400 bytes above take 158 full blocks and a last one of 15,870. Testing at the end
    // writes one final block even for empty input, which the stream needs.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        // The length goes out low byte first, followed by its complement: 15,870 (0x3DFE) is
        // written FE 3D 01 C2.
        z.insert(z.end(),
                 {static_cast<std::uint8_t>(n & 0xFF), static_cast<std::uint8_t>(n >> 8),
                  static_cast<std::uint8_t>(~n & 0xFF), static_cast<std::uint8_t>((~n >> 8) & 0xFF)});
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32, which closes a zlib stream, is taken over the raw rows and not over the block
    // headers; unlike the block lengths it is stored high byte first.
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

// The encoder is a template argument, so both encoders go through the same loop and differ only in
// the call to Encode.
template <Bytes (*Encode)(int, int, const Bytes&)>
void BM_Png(benchmark::State& state) {
    const Frame& f = GalleryFrame();
    if (f.rgba.empty()) {
        state.SkipWithError("docs/screens/game-1080x2400.png did not decode");
        return;
    }
    const bool write = state.range(0) == 1;
    // The process id keeps two runs at the same time from writing to one file.
    const fs::path file =
        fs::temp_directory_path() / ("decant-png-bench-" + std::to_string(::getpid()) + ".png");
    std::size_t bytes = 0;
    for (auto _ : state) {
        Bytes png = Encode(f.width, f.height, f.rgba);
        if (write)
            decant::store::WriteFileAtomic(
                file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    // The form without writing leaves no file behind; the error_code overload also keeps a failed
    // removal from throwing.
    std::error_code ec;
    fs::remove(file, ec);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["pixels"] = static_cast<double>(f.width) * f.height;
}

Bytes Stb(int w, int h, const Bytes& rgba) {
    return decant::sdl::EncodePng(w, h, rgba);
}

BENCHMARK(BM_Png<Stb>)->Name("BM_PngStb")->ArgName("write")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png<StoredPng>)
    ->Name("BM_PngStoredBlocks")
    ->ArgName("write")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

#endif
