# The usual hardening of a program shipped in a distribution package, for
# every target of the project: position-independent executables, full RELRO
# with immediate binding, the strong stack protector, stack-clash protection,
# control-flow protection on x86, and _FORTIFY_SOURCE=2 where the code is
# optimised. Included from the top-level CMakeLists.txt before any target is
# defined, so the directory-wide options below reach every target.
#
# A sanitizer build keeps everything but _FORTIFY_SOURCE: the fortified
# wrappers of the C library bypass the sanitizers' interceptors, so the two
# are not combined (cmake/Sanitizers.cmake also undoes the macro under
# AddressSanitizer, whoever defines it). LIVANDRA_HARDENING=OFF drops the
# whole set.

option(LIVANDRA_HARDENING "Build with the hardening flags of a packaged program" ON)

if(NOT LIVANDRA_HARDENING)
  return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  message(STATUS "Hardening: no flags known for ${CMAKE_CXX_COMPILER_ID}, left out")
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# Position-independent code everywhere, and executables linked as PIE.
# (Qt adds -fPIC to whatever links it, which is just as good for a PIE.)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported(OUTPUT_VARIABLE livandra_pie_output LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
  message(WARNING "Hardening: the linker cannot make position-independent executables:\n${livandra_pie_output}")
endif()

# Each flag only where the compiler knows it, so another compiler version
# still builds (with a note of what it lacks).
function(livandra_add_hardening_flag flag)
  string(MAKE_C_IDENTIFIER "LIVANDRA_HAS${flag}" result)
  check_cxx_compiler_flag("${flag}" ${result})
  if(${result})
    add_compile_options("${flag}")
  else()
    message(STATUS "Hardening: ${CMAKE_CXX_COMPILER_ID} does not take ${flag}")
  endif()
endfunction()

livandra_add_hardening_flag(-fstack-protector-strong)
livandra_add_hardening_flag(-fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
  livandra_add_hardening_flag(-fcf-protection)
endif()

# Full RELRO: relocations read-only after start-up, all symbols bound at once.
add_link_options(LINKER:-z,relro LINKER:-z,now)

# _FORTIFY_SOURCE needs optimisation (glibc warns without it, and the
# warnings are errors here), so only the optimised configurations get it.
# Any value the toolchain already defines is replaced, not redefined.
# livandra_sanitized comes from cmake/Sanitizers.cmake, included before this file.
if(livandra_sanitized)
  message(STATUS "Hardening: sanitizer build, _FORTIFY_SOURCE left out")
else()
  set(livandra_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  add_compile_options("$<${livandra_optimised}:-U_FORTIFY_SOURCE>"
                      "$<${livandra_optimised}:-D_FORTIFY_SOURCE=2>")
endif()
