# The browser build's settings, read before any target (emcmake cmake; see tools/web.sh).
# No threads in the browser (the page is not cross-origin isolated): what runs on a thread natively runs
# time-sliced under DECANT_NO_THREADS. Exceptions stay on, so a torn file is set aside as natively.
set(DECANT_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
add_compile_definitions(DECANT_NO_THREADS=1)

# The toolchain's sysroot hides /usr/include: the JSON library's headers get a folder of their own.
find_path(DECANT_JSON_HEADERS nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${DECANT_JSON_HEADERS}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/host-include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/host-include)

# SDL2 and SDL2_ttf come from the toolchain's ports (built by tools/web.sh from Debian's sources).
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_compile_options(PkgConfig::SDL2 INTERFACE -sUSE_SDL=2 -sUSE_SDL_TTF=2)
target_link_options(PkgConfig::SDL2 INTERFACE -sUSE_SDL=2 -sUSE_SDL_TTF=2)
set(SDL2_FOUND TRUE)
