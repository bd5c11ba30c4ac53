#pragma once

#include <SDL.h>

#include <string>

#include "platform/sdl/SdlFrontEnd.h"

namespace decant::sdl {

// The renderer of a window as the options choose it (see FrontEndOptions::Renderer): SDL's framebuffer path
// where asked or where GL would rasterise on the CPU, else GL (the framebuffer path when no GL renderer
// starts). The choice is logged once; nullptr when no renderer starts at all.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, const FrontEndOptions& options);

// Whether a GL_RENDERER text names a driver that rasterises on the CPU (llvmpipe, softpipe, SwiftShader).
bool IsSoftwareGl(const std::string& glRenderer);

}  // namespace decant::sdl
