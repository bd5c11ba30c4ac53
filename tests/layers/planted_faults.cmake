# Plants each fault the layer check must refuse in a small tree of its own, and a clean tree beside them:
# the check must pass the clean tree and stop on each fault with its line.
#   cmake -DCHECK=<tools/check-layers.cmake> -DWORK=<scratch folder> -P planted_faults.cmake

function(plant root path text)
    file(WRITE "${root}/${path}" "${text}\n")
endfunction()

# A tree the check accepts: own namespaces, a lower layer's type declared ahead, nested namespaces.
function(plant_clean root)
    plant("${root}" "platform/engine/World.h" "namespace decant::engine {\nclass World;\n}")
    plant("${root}" "core/Board.h" "#include \"platform/engine/World.h\"\nnamespace decant::core {}")
    plant("${root}" "board/Bottle.h" "namespace decant::engine {\nclass World;\n}\nnamespace decant::board {}")
    plant("${root}" "services/ads/Ads.h" "namespace decant::services::ads {}")
    plant("${root}" "shell/Keys.h" "namespace decant::shell::keys {}")
    plant("${root}" "platform/sdl/Window.h" "namespace decant::sdl {}")
    plant("${root}" "app/Main.cpp" "#include \"platform/sdl/Window.h\"\nnamespace decant::sdl {\nclass Window;\n}\nnamespace decant::app {}")
endfunction()

function(run_check root out_ok out_text)
    execute_process(COMMAND "${CMAKE_COMMAND}" -DSRC=${root} -P "${CHECK}" RESULT_VARIABLE rc
                    OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(rc EQUAL 0)
        set(${out_ok} TRUE PARENT_SCOPE)
    else()
        set(${out_ok} FALSE PARENT_SCOPE)
    endif()
    set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
set(failures "")

plant_clean("${WORK}/clean")
run_check("${WORK}/clean" ok text)
if(NOT ok)
    string(APPEND failures "the clean tree was refused:\n${text}\n")
endif()

# name | file planted over the clean tree | its text | what the check must say
set(cases
    "include upward|board/Up.h|#include \"shell/Keys.h\"\nnamespace decant::board {}|includes \"shell/Keys.h\" (shell), a higher layer"
    "type of a higher layer declared ahead|board/Ahead.h|namespace decant::shell {\nclass Manager {}\n}\nnamespace decant::board {}|opens namespace decant::shell (shell), a higher layer's"
    "a lower layer's namespace only|economy/Stray.h|namespace decant::board {\nstruct Record {}\n}|opens decant::board but not its folder's namespace decant::economy"
    "a service in another service's namespace|services/audio/Mixer.h|namespace decant::services::ads {}|not its folder's namespace decant::services::audio"
    "the front end's namespace below the app|shell/Window.h|namespace decant::sdl {\nclass Window {}\n}\nnamespace decant::shell {}|opens namespace decant::sdl (sdl)"
    "the level data reaching the level play|levels/Solver.h|#include \"levels/play/Controller.h\"\nnamespace decant::levels {}|includes \"levels/play/Controller.h\" (play), a higher layer"
    "a namespace of no layer|board/Odd.h|namespace decant::elsewhere {}\nnamespace decant::board {}|opens namespace decant::elsewhere")
foreach(row IN LISTS cases)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 name)
    list(GET fields 1 path)
    list(GET fields 2 text)
    list(GET fields 3 expected)
    string(REPLACE "\\n" "\n" text "${text}")
    set(root "${WORK}/case")
    file(REMOVE_RECURSE "${root}")
    plant_clean("${root}")
    plant("${root}" "${path}" "${text}")
    run_check("${root}" ok out)
    string(FIND "${out}" "src/${path}" named)
    string(FIND "${out}" "${expected}" said)
    if(ok OR named EQUAL -1 OR said EQUAL -1)
        string(APPEND failures "${name}: expected the check to refuse src/${path} with \"${expected}\"; it said:\n${out}\n")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "the layer check passed the clean tree and refused every planted fault")
