# Windows, 64-bit x86 (the build the tests run under 64-bit Wine).
set(LIVANDRA_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
