# Zips files the same way every time:
#   cmake -DZIP=<zip> -DOUTPUT=<file.zip> -DTIME=<seconds since 1970> -DSTAGING=<folder>
#         -DFILES=<file;...> -P reproducible_zip.cmake
# zip stores each file's modification time (in local time, so the time zone
# changes it too) and its mode (which follows the umask of whoever built it),
# and its own extra fields hold owner ids and more times. So each file is
# first copied into STAGING, mode 0755, its time set to TIME, and zipped from
# there under UTC without extra fields (-X), in the order given.

foreach(var ZIP OUTPUT TIME STAGING FILES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "reproducible_zip.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${STAGING}")
file(MAKE_DIRECTORY "${STAGING}")
set(staged)
foreach(file IN LISTS FILES)
  get_filename_component(name "${file}" NAME)
  file(COPY "${file}" DESTINATION "${STAGING}"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  execute_process(COMMAND touch -d "@${TIME}" "${STAGING}/${name}" COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND staged "${name}")
endforeach()

file(REMOVE "${OUTPUT}")
set(ENV{TZ} UTC)
execute_process(COMMAND "${ZIP}" -X -q "${OUTPUT}" ${staged}
  WORKING_DIRECTORY "${STAGING}" COMMAND_ERROR_IS_FATAL ANY)
