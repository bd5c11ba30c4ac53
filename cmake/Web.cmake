# The browser build's targets (emcmake cmake; see tools/web.sh):
#   decant        the command-line binary for node (the driver and the level tools, on the real file system)
#   decant_web    the page's game: game/decant.{js,wasm,data} with the page's data and fonts (made below)
#   decant_icons  draws the app's icons with the game's own art; decant_site puts the page together in site/ (tools/web/site.py)
set(DECANT_SITE ${CMAKE_BINARY_DIR}/site)
set(DECANT_WEB_PAGE ${CMAKE_SOURCE_DIR}/src/platform/sdl/web)

target_link_options(decant PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                    -sTOTAL_STACK=4MB)

find_file(DECANT_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(DECANT_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
# Debian's Python, which has fontTools (a Python of one's own on PATH may not).
find_program(DECANT_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(GLOB DECANT_WEB_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
file(GLOB_RECURSE DECANT_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)

# What the page preloads, made at build time: the fonts cut to the characters the game can meet, and the data
# folder with the catalogue in its compact form in place of levels.json (made and checked by the node build).
set(DECANT_PAGE_FONTS ${CMAKE_BINARY_DIR}/page-fonts)
set(DECANT_PAGE_DATA ${CMAKE_BINARY_DIR}/page-data)
add_custom_command(OUTPUT ${DECANT_PAGE_FONTS}/DejaVuSans.ttf ${DECANT_PAGE_FONTS}/DejaVuSans-Bold.ttf
    COMMAND ${DECANT_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/fonts.py ${CMAKE_SOURCE_DIR} ${DECANT_PAGE_FONTS}
            ${DECANT_FONT} ${DECANT_FONT_BOLD}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/fonts.py ${DECANT_FONT} ${DECANT_FONT_BOLD} ${DECANT_TEXT_SOURCES}
            ${DECANT_WEB_DATA}
    VERBATIM)
set(DECANT_PAGE_DATA_FILES ${DECANT_PAGE_DATA}/levels.compact)
add_custom_command(OUTPUT ${DECANT_PAGE_DATA}/levels.compact
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DECANT_PAGE_DATA}
    COMMAND node --no-experimental-fetch $<TARGET_FILE:decant> levels compact ${DECANT_PAGE_DATA}/levels.compact
            --data ${CMAKE_SOURCE_DIR}/data
    DEPENDS decant ${DECANT_WEB_DATA} VERBATIM)
foreach(f ${DECANT_WEB_DATA})
    get_filename_component(name ${f} NAME)
    if(NOT name STREQUAL "levels.json")
        add_custom_command(OUTPUT ${DECANT_PAGE_DATA}/${name}
            COMMAND ${CMAKE_COMMAND} -E copy ${f} ${DECANT_PAGE_DATA}/${name} DEPENDS ${f} VERBATIM)
        list(APPEND DECANT_PAGE_DATA_FILES ${DECANT_PAGE_DATA}/${name})
    endif()
endforeach()
add_custom_target(decant_page_files DEPENDS ${DECANT_PAGE_DATA_FILES} ${DECANT_PAGE_FONTS}/DejaVuSans.ttf
                  ${DECANT_PAGE_FONTS}/DejaVuSans-Bold.ttf)

# The game's files go to game/; tools/web/site.py names them by the build's id in site/.
set(DECANT_GAME ${CMAKE_BINARY_DIR}/game)
add_executable(decant_web ${CMAKE_SOURCE_DIR}/src/app/main.cpp ${CMAKE_SOURCE_DIR}/src/app/FrontEndLoader.cpp)
target_link_libraries(decant_web PRIVATE decant_game decant_sdl)
target_compile_definitions(decant_web PRIVATE DECANT_HAVE_SDL=1 DECANT_BROWSER=1)
set_target_properties(decant_web PROPERTIES OUTPUT_NAME decant RUNTIME_OUTPUT_DIRECTORY ${DECANT_GAME})
add_dependencies(decant_web decant_page_files)
set_property(TARGET decant_web PROPERTY LINK_DEPENDS ${DECANT_PAGE_DATA_FILES} ${DECANT_PAGE_FONTS}/DejaVuSans.ttf
             ${DECANT_PAGE_FONTS}/DejaVuSans-Bold.ttf)
# The link's own optimiser favours size (the code is compiled at -O3 all the same): the page is what a phone
# downloads.
target_link_options(decant_web PRIVATE -Os
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=4MB -sFORCE_FILESYSTEM=1
    -lidbfs.js -sEXPORTED_RUNTIME_METHODS=[FS,ccall,UTF8ToString]
    -sEXPORTED_FUNCTIONS=[_main,_decant_web_state,_decant_web_locate,_decant_web_pouring,_decant_web_page_hidden]
    "SHELL:--preload-file ${DECANT_PAGE_DATA}@/data"
    "SHELL:--preload-file ${DECANT_PAGE_FONTS}@/fonts")

# The icons phones ask for (home screen, splash, the maskable form), drawn at build time under node.
add_executable(decant_icons ${CMAKE_SOURCE_DIR}/tools/web/icons.cpp)
target_link_libraries(decant_icons PRIVATE decant_sdl)
target_link_options(decant_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
set(DECANT_ICON_SIZES 180 192 512)
set(DECANT_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(DECANT_ICONS)
foreach(size ${DECANT_ICON_SIZES})
    list(APPEND DECANT_ICONS ${DECANT_ICON_DIR}/icon-${size}.png)
endforeach()
list(APPEND DECANT_ICONS ${DECANT_ICON_DIR}/maskable-512.png)
add_custom_command(OUTPUT ${DECANT_ICONS}
    COMMAND node --no-experimental-fetch $<TARGET_FILE:decant_icons> ${DECANT_ICON_DIR} ${DECANT_ICON_SIZES}
    DEPENDS decant_icons VERBATIM)

set(DECANT_PAGE_FILES)
foreach(f index.html sw.js manifest.webmanifest)
    list(APPEND DECANT_PAGE_FILES ${DECANT_WEB_PAGE}/${f})
endforeach()
add_custom_command(OUTPUT ${DECANT_SITE}/build-id.txt
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/site.py ${DECANT_GAME} ${DECANT_WEB_PAGE} ${DECANT_ICON_DIR}
            ${DECANT_SITE}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/site.py ${DECANT_PAGE_FILES} ${DECANT_ICONS} decant_web
            $<TARGET_FILE:decant_web>
    VERBATIM)
add_custom_target(decant_site ALL DEPENDS ${DECANT_SITE}/build-id.txt)
