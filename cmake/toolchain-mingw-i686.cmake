# Windows, 32-bit x86 (the build that is shipped).
set(LIVANDRA_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
