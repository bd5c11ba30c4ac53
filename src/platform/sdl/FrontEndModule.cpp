// The SDL front end behind the binary's FrontEnd interface: the whole of the window module's surface.

#include "platform/sdl/FrontEnd.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace {

class SdlWindow final : public decant::app::FrontEnd {
  public:
    explicit SdlWindow(std::unique_ptr<decant::sdl::SdlFrontEnd> front) : front_(std::move(front)) {}
    bool PumpEvents() override { return front_->PumpEvents(); }
    void Render() override { front_->Render(); }
    void Present() override { front_->Present(); }
    bool SaveScreenshot(const std::filesystem::path& path) override { return front_->SaveScreenshot(path); }
    void KeepScreenOn(bool on) override { front_->KeepScreenOn(on); }

  private:
    std::unique_ptr<decant::sdl::SdlFrontEnd> front_;
};

}  // namespace

extern "C" void DecantOpenFrontEnd(decant::engine::World& world, const decant::app::FrontEndRequest& request,
                                   std::unique_ptr<decant::app::FrontEnd>* out, std::string* error) {
    decant::sdl::FrontEndOptions options;
    options.headless = request.headless;
    options.width = request.width;
    options.height = request.height;
    auto front = decant::sdl::SdlFrontEnd::Create(world, options, error);
    if (front) *out = std::make_unique<SdlWindow>(std::move(front));
}
