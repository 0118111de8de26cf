# Runs the clang libFuzzer build of the JPEG decoder briefly, for ctest.
#
#   cmake -DFUZZER=<binary> -DSEEDS=<corpus copy> -DDICT=<dictionary>
#         -DWORK=<scratch folder> -DMIN_INPUTS=<n> -P libfuzzer_smoke.cmake
#
# New inputs and any crash go to WORK, which is emptied first; the copy of
# the corpus is only read. Fails when the fuzzer reports a crash, leak, hang
# or sanitizer error, and also when it found fewer than MIN_INPUTS files in
# the corpus copy, so that it cannot pass having started from nothing.

foreach(name FUZZER SEEDS DICT WORK MIN_INPUTS)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "libfuzzer_smoke.cmake needs -D${name}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/new" "${WORK}/crashes")

execute_process(
  COMMAND "${FUZZER}"
          -max_len=65536 -timeout=5 -rss_limit_mb=2048
          -max_total_time=20 -runs=50000
          "-dict=${DICT}"
          "-artifact_prefix=${WORK}/crashes/"
          -print_final_stats=1
          "${WORK}/new" "${SEEDS}"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
message("${output}")

if(NOT result EQUAL 0)
  file(GLOB found "${WORK}/crashes/*")
  message(FATAL_ERROR "the fuzzer stopped with ${result}; inputs: ${found}\n"
                      "Replay one with: ${FUZZER} <input>")
endif()
string(REGEX MATCH "seed corpus: files: ([0-9]+)" _ "${output}")
set(seeds "${CMAKE_MATCH_1}")
if(seeds STREQUAL "" OR seeds LESS MIN_INPUTS)
  message(FATAL_ERROR "the fuzzer read '${seeds}' corpus files, fewer than the ${MIN_INPUTS} committed")
endif()
string(REGEX MATCH "stat::number_of_executed_units: *([0-9]+)" _ "${output}")
message("fuzzed ${CMAKE_MATCH_1} inputs, starting from ${seeds} corpus files, without a fault")
