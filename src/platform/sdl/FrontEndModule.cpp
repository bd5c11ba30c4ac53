// The SDL front end behind the binary's FrontEnd interface: the whole of the window module's surface.

#include "platform/sdl/FrontEnd.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace {

// Keeps no state beyond the owned front end: the overrides pass arguments and results straight
// through, so call order and failure results are SdlFrontEnd's own.
class SdlWindow final : public decant::sdl::FrontEnd {
  public:
    explicit SdlWindow(std::unique_ptr<decant::sdl::SdlFrontEnd> front) : front_(std::move(front)) {}
    bool PumpEvents() override { return front_->PumpEvents(); }
    void Render() override { front_->Render(); }
    void Present() override { front_->Present(); }
    bool lastFrameDrawn() const override { return front_->lastFrameDrawn(); }
    double frameInterval() const override { return front_->frameInterval(); }
    bool SaveScreenshot(const std::filesystem::path& path) override { return front_->SaveScreenshot(path); }
    void KeepScreenOn(bool on) override { front_->KeepScreenOn(on); }

  private:
    std::unique_ptr<decant::sdl::SdlFrontEnd> front_;
};

}  // namespace

// Success shows in *out alone, since nothing is returned. When Create gives back no front end,
// *out keeps whatever the caller had in it; the error pointer goes to Create unchanged.
extern "C" void DecantOpenFrontEnd(decant::engine::World& world, const decant::sdl::FrontEndRequest& request,
                                   std::unique_ptr<decant::sdl::FrontEnd>* out, std::string* error) {
    decant::sdl::FrontEndOptions options;
    options.headless = request.headless;
    options.width = request.width;
    options.height = request.height;
    using Renderer = decant::sdl::FrontEndOptions::Renderer;
    // Only the two exact spellings force a renderer. An empty string, "GL" or an unknown name
    // falls through to Auto without an error.
    options.renderer = request.renderer == "gl"         ? Renderer::Gl
                       : request.renderer == "software" ? Renderer::Software
                                                        : Renderer::Auto;
    auto front = decant::sdl::SdlFrontEnd::Create(world, options, error);
    if (front) *out = std::make_unique<SdlWindow>(std::move(front));
}
