# How test programs are built and registered, whatever the build type.
#
#   livandra_test_code            linked by every target that is test code
#                                 alone: with GCC it is compiled for debugging
#                                 (-Og), and where the build has debugging
#                                 information, with line tables only (-g1),
#                                 which is what a backtrace needs. It is not
#                                 what is being tested, the program's own code
#                                 keeps the build's optimisation, and a
#                                 GoogleTest or Qt Test file compiles in half
#                                 the time it takes at -O2 -g (under the
#                                 sanitizers, at -O1).
#                                 emscripten's compiler takes no -Og and gains
#                                 little from a lower level, so it is left be.
#   livandra_googletest_from_source()
#                                 GoogleTest from the sources Debian ships, for
#                                 the targets with no prebuilt library
#                                 (Windows, WebAssembly, 32-bit x86), compiled
#                                 as test code.
#   livandra_discover_tests(TARGET [TEST_PREFIX prefix] [PROPERTIES ...])
#                                 one test per GoogleTest case, so that a run
#                                 names what failed and every case starts in a
#                                 fresh process. In a sanitized build, where
#                                 each start of a program costs a fifth of a
#                                 second, one test runs all of the program's
#                                 cases in one process instead (which also
#                                 shows what one case leaves to the next).

set(livandra_test_code_options "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(livandra_test_code_options -Og $<$<CONFIG:RelWithDebInfo>:-g1>)
endif()
add_library(livandra_test_code INTERFACE)
target_compile_options(livandra_test_code INTERFACE ${livandra_test_code_options})

macro(livandra_googletest_from_source)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Options, not a link to livandra_test_code: GoogleTest's install rules
  # export these targets, and an interface library of ours would go with them.
  target_compile_options(gtest PRIVATE ${livandra_test_code_options})
  target_compile_options(gtest_main PRIVATE ${livandra_test_code_options})
endmacro()

function(livandra_discover_tests target)
  cmake_parse_arguments(ARG "" "TEST_PREFIX" "PROPERTIES" ${ARGN})
  if(livandra_sanitized) # cmake/Sanitizers.cmake
    add_test(NAME ${ARG_TEST_PREFIX}${target} COMMAND ${target})
    # A case's time-out, given per case, is too short for all of them: the
    # later TIMEOUT wins.
    set_tests_properties(${ARG_TEST_PREFIX}${target} PROPERTIES ${ARG_PROPERTIES} TIMEOUT 300)
  else()
    gtest_discover_tests(${target} TEST_PREFIX "${ARG_TEST_PREFIX}" PROPERTIES ${ARG_PROPERTIES})
  endif()
endfunction()
