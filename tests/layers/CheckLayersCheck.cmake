cmake_minimum_required(VERSION 3.25)
# The layers check (cmake/CheckLayers.cmake) on small trees written here: includes in quotes and
# in angle brackets are refused alike when they reach a layer not allowed or the cycle's header;
# system headers in angle brackets with a folder pass. ROOT: the project, SCRATCH: a folder of
# the build's own.
function(check_tree name expect)
    set(tree ${SCRATCH}/${name})
    file(REMOVE_RECURSE ${tree})
    foreach(pair IN LISTS ARGN)
        string(REPLACE "=" ";" parts "${pair}")
        list(GET parts 0 file)
        list(GET parts 1 include)
        file(WRITE ${tree}/src/${file} "#include ${include}\n")
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${ROOT}/cmake/CheckLayers.cmake
                    RESULT_VARIABLE result ERROR_VARIABLE out OUTPUT_VARIABLE out)
    if(expect STREQUAL "pass" AND NOT result EQUAL 0)
        message(FATAL_ERROR "${name}: refused:\n${out}")
    endif()
    if(NOT expect STREQUAL "pass")
        if(result EQUAL 0)
            message(FATAL_ERROR "${name}: passed, but should be refused")
        endif()
        string(FIND "${out}" "${expect}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${name}: refused without \"${expect}\":\n${out}")
        endif()
    endif()
    file(REMOVE_RECURSE ${tree})
endfunction()

check_tree(quotes_up "data includes engine" "data/a.h=\"engine/memory.h\"")
check_tree(angle_up "data includes engine" "data/a.h=<engine/memory.h>")
check_tree(angle_cycle "a stage includes the cycle" "engine/stage.cpp=<engine/vaction.h>")
check_tree(angle_qt "includes Qt" "engine/stage.cpp=<QString>")
check_tree(allowed pass "engine/stage.cpp=<data/varexallg.h>" "engine/vaction.cpp=<engine/vaction.h>"
           "data/a.h=<sys/types.h>" "data/b.h=<gtest/gtest.h>")
