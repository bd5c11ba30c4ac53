# The browser build's targets (emcmake cmake; see tools/web.sh):
#   decant        the command-line binary for node (the driver and the level tools, on the real file system)
#   decant_web    the page's game: site/decant.{js,wasm,data} with the authored data and the fonts
#   decant_icons  draws the app's icons with the game's own art; decant_site puts the page together in site/
set(DECANT_SITE ${CMAKE_BINARY_DIR}/site)
set(DECANT_WEB_PAGE ${CMAKE_SOURCE_DIR}/src/platform/sdl/web)

target_link_options(decant PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                    -sTOTAL_STACK=4MB)

find_file(DECANT_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(DECANT_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
file(GLOB_RECURSE DECANT_WEB_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)

add_executable(decant_web ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_link_libraries(decant_web PRIVATE decant_game decant_sdl)
target_compile_definitions(decant_web PRIVATE DECANT_HAVE_SDL=1 DECANT_BROWSER=1)
set_target_properties(decant_web PROPERTIES OUTPUT_NAME decant RUNTIME_OUTPUT_DIRECTORY ${DECANT_SITE})
set_property(TARGET decant_web PROPERTY LINK_DEPENDS ${DECANT_WEB_DATA} ${DECANT_FONT} ${DECANT_FONT_BOLD})
target_link_options(decant_web PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=4MB -sFORCE_FILESYSTEM=1
    -lidbfs.js -sEXPORTED_RUNTIME_METHODS=[FS,ccall,UTF8ToString]
    -sEXPORTED_FUNCTIONS=[_main,_decant_web_state,_decant_web_locate]
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${DECANT_FONT}@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${DECANT_FONT_BOLD}@/fonts/DejaVuSans-Bold.ttf")

# The icons phones ask for (home screen, splash, the maskable form), drawn at build time under node.
add_executable(decant_icons ${CMAKE_SOURCE_DIR}/tools/web/icons.cpp)
target_link_libraries(decant_icons PRIVATE decant_sdl)
target_link_options(decant_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
set(DECANT_ICON_SIZES 180 192 512)
set(DECANT_ICONS)
foreach(size ${DECANT_ICON_SIZES})
    list(APPEND DECANT_ICONS ${DECANT_SITE}/icons/icon-${size}.png)
endforeach()
list(APPEND DECANT_ICONS ${DECANT_SITE}/icons/maskable-512.png)
add_custom_command(OUTPUT ${DECANT_ICONS}
    COMMAND node --no-experimental-fetch $<TARGET_FILE:decant_icons> ${DECANT_SITE}/icons ${DECANT_ICON_SIZES}
    DEPENDS decant_icons VERBATIM)

set(DECANT_PAGE_FILES index.html sw.js manifest.webmanifest)
set(DECANT_PAGE_OUT)
foreach(f ${DECANT_PAGE_FILES})
    add_custom_command(OUTPUT ${DECANT_SITE}/${f}
        COMMAND ${CMAKE_COMMAND} -E copy ${DECANT_WEB_PAGE}/${f} ${DECANT_SITE}/${f}
        DEPENDS ${DECANT_WEB_PAGE}/${f} VERBATIM)
    list(APPEND DECANT_PAGE_OUT ${DECANT_SITE}/${f})
endforeach()
add_custom_target(decant_site ALL DEPENDS ${DECANT_ICONS} ${DECANT_PAGE_OUT} decant_web)
