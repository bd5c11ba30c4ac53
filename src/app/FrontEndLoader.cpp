/*
 * Opens the front end in one of three ways, chosen when compiling: from a shared module beside the
 * binary, by a direct call when SDL is built in, or not at all, with only an error. The first two
 * both end in DecantOpenFrontEnd, which hands its result back through an out pointer.
 */
#include "app/FrontEndLoader.h"

#include <dlfcn.h>

#include <system_error>

namespace decant::app {

#if defined(DECANT_WINDOW_MODULE)

std::unique_ptr<sdl::FrontEnd> OpenFrontEnd(engine::World& world, const sdl::FrontEndRequest& request,
                                            std::string* error) {
    // Beside the binary, never from a search path: what the binary loads is what was built with it.
    std::error_code ec;
    // The link names the running binary itself, so the result does not depend on the current
    // folder or on how the program was started.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return *error = "cannot find the binary's folder: " + ec.message(), nullptr;
    const std::filesystem::path module = self.parent_path() / DECANT_WINDOW_MODULE;
    // Kept loaded for the rest of the process: SDL leaves handlers behind.
    static void* handle = nullptr;
    // A failed load leaves handle null, so a later call tries again; a loaded module is reused.
    if (!handle) handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        return *error = "cannot load " + module.string() + ": " + (why ? why : "unknown error"), nullptr;
    }
    using Open = decltype(&DecantOpenFrontEnd);
    auto open = reinterpret_cast<Open>(::dlsym(handle, "DecantOpenFrontEnd"));
    if (!open) return *error = module.string() + " has no front end in it", nullptr;
    std::unique_ptr<sdl::FrontEnd> out;
    open(world, request, &out, error);
    return out;
}

#elif defined(DECANT_HAVE_SDL)

std::unique_ptr<sdl::FrontEnd> OpenFrontEnd(engine::World& world, const sdl::FrontEndRequest& request,
                                            std::string* error) {
    std::unique_ptr<sdl::FrontEnd> out;
    DecantOpenFrontEnd(world, request, &out, error);
    return out;
}

#else

std::unique_ptr<sdl::FrontEnd> OpenFrontEnd(engine::World&, const sdl::FrontEndRequest&, std::string* error) {
    *error = "this build has no window";
    return nullptr;
}

#endif

}  // namespace decant::app
