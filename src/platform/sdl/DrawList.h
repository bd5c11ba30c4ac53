/*
 * Records drawing calls into one byte buffer and plays them back to a sink. Each recording method
 * appends a one-byte tag, then its fixed-size values, then any points or text behind a count.
 * Replay reads the tag and takes the same types back in the same order. Records carry no total
 * length, so a recording method and its Replay case must change together, or everything after the
 * first mismatch is misread.
 */
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/sdl/Raster.h"

namespace decant::sdl {

// A frame's drawing calls, kept as bytes: comparing two frames is one comparison of their bytes, so a frame
// that would draw what the last one drew is known before anything is drawn. Replay hands the calls back to a
// painter in their order.
class DrawList {
  public:
    // Stored as the first byte of each record. A new value needs a recording method and a case in
    // Replay, since a tag without a case would leave its values to be read as tags.
    enum class Op : std::uint8_t { Output, Clear, FillRect, SetClip, Polygon, Line, Picture, Text };

    // Clearing a vector keeps its capacity, so a list reused for each frame soon stops allocating.
    void Reset() { bytes_.clear(); }
    bool empty() const { return bytes_.empty(); }
    std::size_t size() const { return bytes_.size(); }
    // Compares bits, not numbers: 0.0f and -0.0f make two lists differ, which at worst counts an
    // unchanged frame as changed.
    friend bool operator==(const DrawList& a, const DrawList& b) { return a.bytes_ == b.bytes_; }
    void Swap(DrawList& other) { bytes_.swap(other.bytes_); }

    // The output's size in pixels: part of what a frame shows.
    void Output(int w, int h) { Put(Op::Output, w, h); }
    void Clear(Rgba colour) { Put(Op::Clear, colour); }
    void FillRect(float x0, float y0, float x1, float y1, Rgba colour) {
        Put(Op::FillRect, x0, y0, x1, y1, colour);
    }
    // The flag tells Replay whether a rectangle follows. The rectangle itself is copied, so the
    // caller's pointer need not outlive the call.
    void SetClip(const SDL_Rect* rect) {
        Put(Op::SetClip, rect != nullptr);
        if (rect) Put(*rect);
    }
    void Polygon(const std::vector<Pt>& points, Rgba colour, bool antiAlias) {
        Put(Op::Polygon, colour, antiAlias);
        PutPoints(points);
    }
    void Line(const std::vector<Pt>& points, float width0, float width1, Rgba c0, Rgba c1) {
        Put(Op::Line, width0, width1, c0, c1);
        PutPoints(points);
    }
    template <typename Fill>
    void Picture(const std::string& name, const Pt corners[4], float pixelW, float pixelH, Rgba tint,
                 Fill fill, float amount) {
        // The corners go in one by one because the array parameter is really a pointer, and
        // storing that would record an address. The fill is stored at the size of its own type, so
        // Replay must be given the same Fill.
        Put(Op::Picture, corners[0], corners[1], corners[2], corners[3], pixelW, pixelH, tint, fill, amount);
        PutText(name);
    }
    template <typename Align>
    void Text(const std::string& text, Pt centre, float boxW, float boxH, float sizePx, bool bold,
              Align align, Rgba colour, float angleDeg) {
        Put(Op::Text, centre, boxW, boxH, sizePx, bold, align, colour, angleDeg);
        PutText(text);
    }

    // Calls the sink's drawing functions (Clear, FillRect, SetClip, Polygon, Line, Picture, Text, and
    // Output for the size) in the order they were recorded. Fill and Align are the sink's own enums.
    template <typename Sink, typename Fill, typename Align>
    void Replay(Sink& sink) const {
        Reader r{bytes_.data(), bytes_.data() + bytes_.size()};
        // Both buffers are reused from record to record, so a sink that keeps points or text
        // beyond its call must copy them.
        std::vector<Pt> points;
        std::string text;
        while (r.at < r.end) {
            switch (r.Get<Op>()) {
                case Op::Output: {
                    // Values are read in declarations, which run left to right. Two reads among
                    // the arguments of one call could happen in either order and swap width and
                    // height.
                    int w = r.Get<int>(), h = r.Get<int>();
                    sink.Output(w, h);
                    break;
                }
                case Op::Clear:
                    sink.Clear(r.Get<Rgba>());
                    break;
                case Op::FillRect: {
                    float x0 = r.Get<float>(), y0 = r.Get<float>(), x1 = r.Get<float>(), y1 = r.Get<float>();
                    sink.FillRect(x0, y0, x1, y1, r.Get<Rgba>());
                    break;
                }
                case Op::SetClip: {
                    if (r.Get<bool>()) {
                        // A local copy, so the pointer handed to the sink holds only during the
                        // call.
                        SDL_Rect rect = r.Get<SDL_Rect>();
                        sink.SetClip(&rect);
                    } else {
                        sink.SetClip(nullptr);
                    }
                    break;
                }
                case Op::Polygon: {
                    Rgba c = r.Get<Rgba>();
                    bool antiAlias = r.Get<bool>();
                    // Colour and flag come before the points in the bytes, although the sink takes
                    // the points first.
                    r.GetPoints(points);
                    sink.Polygon(points, c, antiAlias);
                    break;
                }
                case Op::Line: {
                    float w0 = r.Get<float>(), w1 = r.Get<float>();
                    Rgba c0 = r.Get<Rgba>(), c1 = r.Get<Rgba>();
                    r.GetPoints(points);
                    sink.Line(points, w0, w1, c0, c1);
                    break;
                }
                case Op::Picture: {
                    Pt corners[4];
                    for (Pt& p : corners)
                        p = r.Get<Pt>();
                    float pw = r.Get<float>(), ph = r.Get<float>();
                    Rgba tint = r.Get<Rgba>();
                    Fill fill = r.Get<Fill>();
                    float amount = r.Get<float>();
                    r.GetText(text);
                    sink.Picture(text, corners, pw, ph, tint, fill, amount);
                    break;
                }
                case Op::Text: {
                    Pt centre = r.Get<Pt>();
                    float boxW = r.Get<float>(), boxH = r.Get<float>(), size = r.Get<float>();
                    bool bold = r.Get<bool>();
                    Align align = r.Get<Align>();
                    Rgba colour = r.Get<Rgba>();
                    float angle = r.Get<float>();
                    r.GetText(text);
                    sink.Text(text, centre, boxW, boxH, size, bold, align, colour, angle);
                    break;
                }
            }
        }
    }

  private:
    // A cursor over the recorded bytes. Only Replay's loop looks at the end; each read relies on
    // the layout the recording methods wrote.
    struct Reader {
        const std::uint8_t* at;
        const std::uint8_t* end;
        template <typename T>
        T Get() {
            // Copied rather than read through a cast pointer, because values are packed without
            // alignment: the first float of a FillRect record sits one byte after its tag.
            T v;
            std::memcpy(&v, at, sizeof v);
            at += sizeof v;
            return v;
        }
        void GetPoints(std::vector<Pt>& out) {
            out.resize(Get<std::uint32_t>());
            // An empty vector may have a null data pointer, which memcpy must not be given even
            // for zero bytes.
            if (!out.empty()) std::memcpy(out.data(), at, out.size() * sizeof(Pt));
            at += out.size() * sizeof(Pt);
        }
        void GetText(std::string& out) {
            const std::uint32_t n = Get<std::uint32_t>();
            // The length comes from the count, so zero bytes inside a text survive.
            out.assign(reinterpret_cast<const char*>(at), n);
            at += n;
        }
    };

    template <typename... T>
    void Put(const T&... values) {
        (PutOne(values), ...);
    }
    template <typename T>
    void PutOne(const T& v) {
        // Floats lack unique representations, so they, Rgba and Pt are admitted by name. Padding
        // added to Rgba or Pt would therefore pass this check and still upset the comparison.
        static_assert(std::is_trivially_copyable_v<T>);
        // Padding inside a struct would make equal calls compare unequal.
        static_assert(std::has_unique_object_representations_v<T> || std::is_floating_point_v<T> ||
                      std::is_same_v<T, Rgba> || std::is_same_v<T, Pt>);
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        bytes_.insert(bytes_.end(), p, p + sizeof v);
    }
    void PutPoints(const std::vector<Pt>& points) {
        // The count goes first so that GetPoints knows where the points end and the next tag
        // begins.
        PutOne(static_cast<std::uint32_t>(points.size()));
        const auto* p = reinterpret_cast<const std::uint8_t*>(points.data());
        bytes_.insert(bytes_.end(), p, p + points.size() * sizeof(Pt));
    }
    void PutText(const std::string& text) {
        PutOne(static_cast<std::uint32_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }

    // Records lie back to back in the machine's own byte order. With four-byte ints an Output
    // record takes 9 bytes: the tag, the width and the height.
    std::vector<std::uint8_t> bytes_;
};

}  // namespace decant::sdl
