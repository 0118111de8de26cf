# Run by cpack after it has made the packages (CPACK_POST_BUILD_SCRIPTS, in
# cmake/Packaging.cmake): gives the three members of each .deb (debian-binary,
# control.tar.*, data.tar.*) mode 0644 in the ar archive, as dpkg-deb writes
# them. CPack writes them as files first and archives them with the modes
# those files got, which follow the umask of whoever packs (0664 under 002).
#
# The ar format: an 8-byte magic, then for each member a 60-byte header of
# text fields (the mode, in octal, is 8 bytes at offset 40; the size is 10
# bytes at offset 48), then the member, padded to an even size.

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" package_size)
  set(offset 8)
  while(offset LESS package_size)
    file(READ "${package}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 40 8 mode)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    if(NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member header at byte ${offset}")
    endif()
    if(NOT mode STREQUAL "100644  ")
      math(EXPR mode_offset "${offset} + 40")
      execute_process(
        COMMAND printf "100644  "
        COMMAND dd "of=${package}" bs=1 seek=${mode_offset} conv=notrunc status=none
        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
