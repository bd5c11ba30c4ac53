#pragma once

#include <memory>
#include <string>

#include "platform/sdl/FrontEnd.h"

namespace decant::app {

// The front end for `world`; nullptr and *error set when there is none (a build without SDL, the module
// missing, SDL cannot start).
std::unique_ptr<sdl::FrontEnd> OpenFrontEnd(engine::World& world, const sdl::FrontEndRequest& request,
                                            std::string* error);

}  // namespace decant::app
