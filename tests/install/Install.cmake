cmake_minimum_required(VERSION 3.25)
# Test fixture: the build installed into a prefix of its own, as `cmake --install <build>
# --prefix <prefix>` does it for a user (never staged: DESTDIR is cleared).
#   cmake -DBUILD=<build folder> -DPREFIX=<prefix> -P Install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR
                        ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result})")
endif()
