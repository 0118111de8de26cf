# The one time a build writes into what it makes (the Windows programs' link
# time, the portable zips' entries, the Debian package's archives):
# LIVANDRA_SOURCE_DATE_EPOCH, in seconds since 1970, taken from
#   1. SOURCE_DATE_EPOCH in the environment, where whoever builds sets it;
#   2. else the time of the last commit, in a git checkout of this tree;
#   3. else cmake/source-date-epoch, which `git archive` fills in with the
#      commit's time (export-subst, cmake/.gitattributes), in a source archive.
# So the same commit gives the same bytes at any time of building, and nobody
# has to set anything. A later commit reconfigures the build, so the time
# follows it.

function(livandra_commit_time out_var)
  set(${out_var} "" PARENT_SCOPE)
  find_package(Git QUIET)
  if(NOT GIT_FOUND)
    return()
  endif()
  # Only this tree's own repository counts: a source archive unpacked inside
  # some other checkout must not take that checkout's time.
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --show-toplevel --absolute-git-dir
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE git_dirs RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    return()
  endif()
  string(REPLACE "\n" ";" git_dirs "${git_dirs}")
  list(GET git_dirs 0 top_level)
  list(GET git_dirs 1 git_dir)
  file(REAL_PATH "${top_level}" top_level)
  file(REAL_PATH "${PROJECT_SOURCE_DIR}" source_dir)
  if(NOT top_level STREQUAL source_dir)
    return()
  endif()
  execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE time RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed OR NOT time MATCHES "^[0-9]+$")
    return()
  endif()
  # A commit or a checkout writes the reflog: configure again then.
  if(EXISTS "${git_dir}/logs/HEAD")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
  endif()
  set(${out_var} "${time}" PARENT_SCOPE)
endfunction()

set(livandra_archived_time_file "${CMAKE_CURRENT_LIST_DIR}/source-date-epoch")
if("$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(LIVANDRA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
  set(livandra_time_origin "SOURCE_DATE_EPOCH")
else()
  livandra_commit_time(LIVANDRA_SOURCE_DATE_EPOCH)
  set(livandra_time_origin "the last commit")
  if(NOT LIVANDRA_SOURCE_DATE_EPOCH)
    file(STRINGS "${livandra_archived_time_file}" LIVANDRA_SOURCE_DATE_EPOCH LIMIT_COUNT 1)
    set(livandra_time_origin "cmake/source-date-epoch")
  endif()
endif()
if(NOT LIVANDRA_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  # A copy of the tree that is neither a checkout nor a `git archive`: still
  # the same bytes every time, at the earliest time a zip can hold.
  message(WARNING "No time for the build's files: neither SOURCE_DATE_EPOCH, nor a git checkout, "
                  "nor a source archive's cmake/source-date-epoch; 1980-01-01 is written instead. "
                  "Set SOURCE_DATE_EPOCH to the release's time in seconds.")
  set(LIVANDRA_SOURCE_DATE_EPOCH 315532800)
  set(livandra_time_origin "none found")
endif()
message(STATUS "Time written into the build's files: ${LIVANDRA_SOURCE_DATE_EPOCH} (from ${livandra_time_origin})")
# Also in the cache, where the release scripts read it (packaging/release/).
set(LIVANDRA_SOURCE_DATE_EPOCH "${LIVANDRA_SOURCE_DATE_EPOCH}" CACHE INTERNAL "Time written into the build's files")
