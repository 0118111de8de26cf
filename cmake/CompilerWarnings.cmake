# One interface target carries the warning flags; every target of ours links it
# PRIVATE so the flags never leak to consumers.
add_library(livandra_warnings INTERFACE)
target_compile_options(livandra_warnings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual>
  $<$<BOOL:${LIVANDRA_WARNINGS_AS_ERRORS}>:-Werror>)
