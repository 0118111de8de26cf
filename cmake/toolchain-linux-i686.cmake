# Linux, 32-bit x86, with the host's GCC and Debian's multilib (g++-multilib),
# run under qemu-i386 user-mode emulation (qemu-user), which needs no 32-bit
# support from the kernel. Only the core and its tests are built this way
# (tests/core32/run.sh): the same compiler and the same floating point as the
# shipped 32-bit Windows program, on every machine.
#   cmake -S . -B build-core32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-linux-i686.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

find_program(CMAKE_CXX_COMPILER NAMES g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES gcc REQUIRED)
# SSE2 arithmetic, each operation rounded once to double, as in the 32-bit
# Windows toolchain.
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
# The multilib's libraries; nothing of the host's 64-bit ones may be found.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_ROOT_PATH /usr/lib32)

# The multilib's C and C++ run-time libraries are in /usr/lib32 (the 32-bit
# loader itself is /lib/ld-linux.so.2); they are named for the emulated
# program so that it never depends on the host's loader cache.
find_program(LIVANDRA_QEMU_I386 qemu-i386 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LIVANDRA_QEMU_I386} -E LD_LIBRARY_PATH=/usr/lib32)
