# cmake -DLOCALEDEF=... -DOUTPUT_DIR=... -P make_test_locale.cmake
# Compiles ru_RU.UTF-8 into OUTPUT_DIR. A failure is not an error: the test
# that needs the locale skips itself without it.
file(MAKE_DIRECTORY ${OUTPUT_DIR})
execute_process(
  COMMAND ${LOCALEDEF} -i ru_RU -f UTF-8 ${OUTPUT_DIR}/ru_RU.UTF-8
  RESULT_VARIABLE result
  OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 0)
  message(STATUS "localedef could not build ru_RU.UTF-8 (${result}); the locale test will skip")
endif()
file(TOUCH ${OUTPUT_DIR}/made)
