# Fails when a file under src/ includes a header of a higher layer, opens a higher layer's namespace (to
# declare one of its types, say), or opens namespaces none of which is its own folder's. Run by the build
# before any game code compiles (cmake -DSRC=<src folder> -DSTAMP=<file> -P check-layers.cmake), and by hand
# the same way.
#
# A folder's namespace: src/platform/<x>/ is decant::<x>, src/services/<x>/ is decant::services::<x>, any
# other src/<x>/ is decant::<x> (src/levels/play/ too); a file may open namespaces nested in its own.
#
# The layers, lowest first; a file sees its own layer and those below it:
#   platform   the engine layer, store, device, SDK interfaces and simulations, portability (platform/sdl apart)
#   core       the board core: bottles, boards, pours and their rules
#   common     the game's shared vocabulary: preference keys, level and settings records, the scene and
#              bonus tables
#   levels     the level data and its searches: loader, solvers, generator, save format, bests
#              (src/levels apart from src/levels/play)
#   services   the single-instance services
#   board play economy shell tutorial   the game, in this order (play: the level controller and the
#              outlook, src/levels/play)
#   app        the binary, the scene builders, the driver, the bot
# platform/sdl (the front end) sees the platform and itself; only app sees it.

set(DECANT_LAYERS platform core common levels services board play economy shell tutorial app)

function(layer_of path out)
    if(path MATCHES "^platform/sdl/")
        set(${out} sdl PARENT_SCOPE)
        return()
    endif()
    if(path MATCHES "^levels/play/")
        set(${out} play PARENT_SCOPE)
        return()
    endif()
    string(REGEX MATCH "^[a-z]+" top "${path}")
    set(${out} "${top}" PARENT_SCOPE)
endfunction()

function(rank_of layer out)
    if(layer STREQUAL "sdl")
        set(layer platform)
    endif()
    list(FIND DECANT_LAYERS "${layer}" r)
    set(${out} ${r} PARENT_SCOPE)
endfunction()

# The layer a namespace belongs to: decant::engine, ::store ... are the platform's, decant::sdl the front end's.
function(layer_of_namespace ns out)
    string(REGEX MATCH "^decant::([a-z_]+)" m "${ns}")
    set(top "${CMAKE_MATCH_1}")
    if(top MATCHES "^(engine|store|device|sdk|sim|port)$")
        set(top platform)
    endif()
    set(${out} "${top}" PARENT_SCOPE)
endfunction()

function(namespace_of_folder path out)
    if(path MATCHES "^platform/([a-z_]+)/")
        set(${out} "decant::${CMAKE_MATCH_1}" PARENT_SCOPE)
    elseif(path MATCHES "^services/([a-z_]+)/")
        set(${out} "decant::services::${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        string(REGEX MATCH "^[a-z]+" top "${path}")
        set(${out} "decant::${top}" PARENT_SCOPE)
    endif()
endfunction()

# Whether layer `from` may not see layer `to`: a higher layer, a layer of no rank, or the front end from
# anywhere but itself and the app.
function(out_of_reach from to out)
    rank_of("${from}" from_rank)
    rank_of("${to}" to_rank)
    set(${out} FALSE PARENT_SCOPE)
    if(to_rank EQUAL -1 OR to_rank GREATER from_rank)
        set(${out} TRUE PARENT_SCOPE)
    elseif(to STREQUAL "sdl" AND NOT from STREQUAL "sdl" AND NOT from STREQUAL "app")
        set(${out} TRUE PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
set(problems "")
foreach(f IN LISTS files)
    layer_of("${f}" from)
    rank_of("${from}" from_rank)
    if(from_rank EQUAL -1)
        string(APPEND problems "  ${f}: not in any layer\n")
        continue()
    endif()
    file(STRINGS "${SRC}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" inc "${line}")
        if(NOT inc MATCHES "/")
            continue()  # a file beside it
        endif()
        layer_of("${inc}" to)
        rank_of("${to}" to_rank)
        if(to_rank EQUAL -1)
            continue()  # not one of ours
        endif()
        out_of_reach("${from}" "${to}" bad)
        if(bad)
            string(APPEND problems "  src/${f} (${from}) includes \"${inc}\" (${to}), a higher layer\n")
        endif()
    endforeach()

    namespace_of_folder("${f}" own)
    set(opens_own FALSE)
    set(opened "")
    file(STRINGS "${SRC}/${f}" lines REGEX "^[ \t]*namespace[ \t]+decant[a-z_:]*[ \t]*{")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*namespace[ \t]+(decant[a-z_:]*)[ \t]*{.*$" "\\1" ns "${line}")
        list(APPEND opened "${ns}")
        if(ns STREQUAL own OR ns MATCHES "^${own}::")
            set(opens_own TRUE)
            continue()
        endif()
        layer_of_namespace("${ns}" to)
        out_of_reach("${from}" "${to}" bad)
        if(bad)
            string(APPEND problems "  src/${f} (${from}) opens namespace ${ns} (${to}), a higher layer's\n")
        endif()
    endforeach()
    if(opened AND NOT opens_own)
        list(REMOVE_DUPLICATES opened)
        string(REPLACE ";" ", " opened "${opened}")
        string(APPEND problems "  src/${f} opens ${opened} but not its folder's namespace ${own}\n")
    endif()
endforeach()

if(problems)
    message(FATAL_ERROR "Includes and namespaces against the layer order (${DECANT_LAYERS}):\n${problems}")
endif()
if(STAMP)
    file(WRITE "${STAMP}" "layers checked\n")
endif()
