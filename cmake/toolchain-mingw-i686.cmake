# Windows, 32-bit x86 (the build that is shipped).
set(LIVANDRA_MINGW_ARCH i686)
# Doubles are computed with SSE2 as on 64-bit x86, each operation rounded
# once to double; the x87 would keep extra bits and could round twice. Every
# processor that runs a supported Windows has SSE2.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
