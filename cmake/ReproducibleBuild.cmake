# What keeps the build's files the same from one build to the next, wherever
# and whenever they are built:
# - the compilers write the source and build folders into the debug
#   information (and so into the GNU build ID, which outlives strip) and into
#   __FILE__: they write "." and "build" instead;
# - the Windows linker writes a link time into the program's header: it writes
#   LIVANDRA_SOURCE_DATE_EPOCH (cmake/SourceDateEpoch.cmake), which Debian's
#   mingw-w64 linker takes from SOURCE_DATE_EPOCH.
# The zips, the installers and the Debian package take care of their own times
# (windows/CMakeLists.txt, windows/installer.nsi, cmake/Packaging.cmake).

include(SourceDateEpoch)

if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  # The build folder last: it usually lies inside the source folder, and the
  # last map that matches is the one the compilers use.
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  foreach(lang C CXX)
    set(CMAKE_${lang}_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${LIVANDRA_SOURCE_DATE_EPOCH}")
  endforeach()
endif()
