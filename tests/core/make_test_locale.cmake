# cmake -DLOCALEDEF=... -DOUTPUT_DIR=... [-DLOCALES=ru_RU;en_US] -P make_test_locale.cmake
# Compiles each of LOCALES (ru_RU by default) with UTF-8 into OUTPUT_DIR, for
# LOCPATH. A failure is not an error: the test that needs the locale skips
# itself without it, or runs on the toolkit's own reading of LANG.
if(NOT LOCALES)
  set(LOCALES ru_RU)
endif()
file(MAKE_DIRECTORY ${OUTPUT_DIR})
foreach(locale IN LISTS LOCALES)
  execute_process(
    COMMAND ${LOCALEDEF} -i ${locale} -f UTF-8 ${OUTPUT_DIR}/${locale}.UTF-8
    RESULT_VARIABLE result
    OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    message(STATUS "localedef could not build ${locale}.UTF-8 (${result})")
  endif()
endforeach()
file(TOUCH ${OUTPUT_DIR}/made)
