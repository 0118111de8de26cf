# Sanitized builds. LIVANDRA_SANITIZERS names the sanitizers that every target
# of the build is compiled and linked with: the libraries, the program, the
# tests and the tools alike, so that no code runs uninstrumented next to
# instrumented code of ours.
#
#   cmake -DLIVANDRA_SANITIZERS="address;undefined" ...   (ON says the same)
#   cmake --preset asan                                   (see CMakePresets.json)
#
# Undefined behaviour is fatal (-fno-sanitize-recover), so a test that runs into
# it fails instead of printing a line that nobody reads. The run-time options
# and the suppressions for what the libraries below us leak on purpose are in
# tests/sanitizers/ and are set by the test preset.

set(LIVANDRA_SANITIZERS "" CACHE STRING
  "Sanitizers to build everything with: a list of address, undefined and leak (ON means address;undefined)")

set(_livandra_sanitizers "${LIVANDRA_SANITIZERS}")
if(_livandra_sanitizers MATCHES "^(ON|on|On|TRUE|true|YES|yes|1)$")
  set(_livandra_sanitizers address undefined)
elseif(_livandra_sanitizers MATCHES "^(OFF|off|Off|FALSE|false|NO|no|0)?$")
  set(_livandra_sanitizers "")
endif()

if(_livandra_sanitizers)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    message(FATAL_ERROR "LIVANDRA_SANITIZERS needs GCC or Clang, not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  foreach(sanitizer IN LISTS _livandra_sanitizers)
    if(NOT sanitizer MATCHES "^(address|undefined|leak)$")
      message(FATAL_ERROR "LIVANDRA_SANITIZERS: unknown sanitizer '${sanitizer}' (known: address, undefined, leak)")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _livandra_sanitizers)
  # AddressSanitizer carries the leak checker already.
  if("address" IN_LIST _livandra_sanitizers)
    list(REMOVE_ITEM _livandra_sanitizers leak)
  endif()
  list(JOIN _livandra_sanitizers "," _livandra_sanitize_list)

  set(_livandra_sanitize_compile -fsanitize=${_livandra_sanitize_list} -fno-omit-frame-pointer)
  if("undefined" IN_LIST _livandra_sanitizers)
    list(APPEND _livandra_sanitize_compile -fno-sanitize-recover=undefined)
  endif()
  set(_livandra_sanitize_link -fsanitize=${_livandra_sanitize_list})

  # A missing run-time library (libasan, libubsan) is a configure error with a
  # plain message, not a link error in the middle of the build.
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "${_livandra_sanitize_compile}")
  list(JOIN CMAKE_REQUIRED_FLAGS " " CMAKE_REQUIRED_FLAGS)
  set(CMAKE_REQUIRED_LINK_OPTIONS ${_livandra_sanitize_link})
  set(CMAKE_REQUIRED_QUIET ON)
  string(REPLACE "," "_" _livandra_sanitize_check LIVANDRA_SANITIZERS_LINK_${_livandra_sanitize_list})
  check_cxx_source_compiles("int main() { return 0; }" ${_livandra_sanitize_check})
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  unset(CMAKE_REQUIRED_QUIET)
  if(NOT ${_livandra_sanitize_check})
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} cannot build and link with -fsanitize=${_livandra_sanitize_list}; "
                        "on Debian the run-time libraries come with the compiler (libasan8, libubsan1 for gcc 12)")
  endif()

  # Every target made from here on, in this directory and below, gets them.
  add_compile_options(${_livandra_sanitize_compile})
  add_link_options(${_livandra_sanitize_link})
  message(STATUS "Sanitizers: ${_livandra_sanitize_list}")

  # glibc's fortified functions (__memcpy_chk, __read_chk, ...) check with their
  # own, coarser idea of object sizes and bypass the sanitizer's interceptors:
  # a bad access then either aborts with a bare "buffer overflow detected" or
  # goes unseen. So a sanitized build never fortifies, whatever the hardening
  # flags or the compiler's defaults say. The macro is removed by a header that
  # every translation unit includes first: the compiler reads such headers after
  # all -D and -U options, so wherever a -D_FORTIFY_SOURCE=n stands on the
  # command line (global flags, a target's own options, an interface target's),
  # it is undone before <features.h> looks at it.
  if("address" IN_LIST _livandra_sanitizers)
    set(_livandra_unfortify "${CMAKE_BINARY_DIR}/sanitizers/unfortify.h")
    file(CONFIGURE OUTPUT "${_livandra_unfortify}" CONTENT
      "// Made by cmake/Sanitizers.cmake: no source fortification under AddressSanitizer.\n#undef _FORTIFY_SOURCE\n")
    add_compile_options("SHELL:-include \"${_livandra_unfortify}\"")
  endif()
endif()

# Whether this build is sanitized at all, through LIVANDRA_SANITIZERS or
# directly in the compiler or linker flags: the hardening leaves out source
# fortification then, and the tests run each GoogleTest program whole.
set(livandra_sanitized OFF)
if(_livandra_sanitizers)
  set(livandra_sanitized ON)
endif()
string(TOUPPER "${CMAKE_BUILD_TYPE}" livandra_build_type)
foreach(flags_variable CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS CMAKE_SHARED_LINKER_FLAGS)
  if("${${flags_variable}} ${${flags_variable}_${livandra_build_type}}" MATCHES "-fsanitize=")
    set(livandra_sanitized ON)
  endif()
endforeach()
