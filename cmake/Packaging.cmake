# Installation and the Debian package.
#
# `cmake --install <build> --prefix P` puts, under any prefix P:
#   bin/livandra                                        the program
#   share/applications/org.livandra.Livandra.desktop    its menu entry
#   share/icons/hicolor/<size>/apps/org.livandra.Livandra.{png,svg}
#   share/metainfo/org.livandra.Livandra.metainfo.xml   its AppStream metadata
#   share/man/man1/livandra.1.gz                        its manual page
#   share/doc/livandra/{copyright,changelog.gz}
# and `cpack -G DEB` in the build folder turns exactly that into livandra_<version>_<arch>.deb
# for /usr. Only what is installed as the component "livandra" goes into the
# package, so whatever else of the project gets an install rule later (tools,
# benchmarks) stays out of it unless it says so.
#
# The application id names the desktop entry, the icons and the metadata
# alike; the menu finds the icon and the software centres the entry by it.

include(GNUInstallDirs)

set(LIVANDRA_APP_ID "org.livandra.Livandra")
set(livandra_package_name "livandra")
set(livandra_component "livandra")
set(livandra_packaging_dir "${PROJECT_SOURCE_DIR}/packaging")
set(livandra_docdir "${CMAKE_INSTALL_DATAROOTDIR}/doc/${livandra_package_name}")

# Debian wants directories 0755 whatever the umask of whoever builds.
set(livandra_dir_permissions
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${livandra_dir_permissions})

install(TARGETS livandra
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
  COMPONENT ${livandra_component})
# A stripped install (cmake --install --strip, and the package) also drops the
# compiler's .comment section, which strip keeps and nothing at run time reads.
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(
        COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:livandra>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()"
    COMPONENT ${livandra_component})
endif()

install(FILES "${livandra_packaging_dir}/${LIVANDRA_APP_ID}.desktop"
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications"
  COMPONENT ${livandra_component})

install(FILES "${livandra_packaging_dir}/${LIVANDRA_APP_ID}.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo"
  COMPONENT ${livandra_component})

# The icons are drawn once by packaging/icons/render.py and kept in the tree,
# so the build needs no SVG renderer.
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES "${livandra_packaging_dir}/icons/hicolor/${size}x${size}/apps/${LIVANDRA_APP_ID}.png"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps"
    COMPONENT ${livandra_component})
endforeach()
install(FILES "${livandra_packaging_dir}/icons/hicolor/scalable/apps/${LIVANDRA_APP_ID}.svg"
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps"
  COMPONENT ${livandra_component})

install(FILES "${livandra_packaging_dir}/copyright"
  DESTINATION "${livandra_docdir}"
  COMPONENT ${livandra_component})

# The manual page and the changelog are installed gzipped at the highest
# compression and without a time stamp, as Debian wants them; gzip -n keeps
# the result the same from one build to the next.
find_program(LIVANDRA_GZIP gzip)
if(LIVANDRA_GZIP)
  set(livandra_docs_dir "${CMAKE_CURRENT_BINARY_DIR}/packaging")
  configure_file("${livandra_packaging_dir}/livandra.1.in" "${livandra_docs_dir}/livandra.1.in" @ONLY)
  add_custom_command(
    OUTPUT "${livandra_docs_dir}/livandra.1.gz" "${livandra_docs_dir}/changelog.gz"
    COMMAND "${CMAKE_COMMAND}" -E copy "${livandra_docs_dir}/livandra.1.in" "${livandra_docs_dir}/livandra.1"
    COMMAND "${CMAKE_COMMAND}" -E copy "${livandra_packaging_dir}/changelog" "${livandra_docs_dir}/changelog"
    COMMAND "${LIVANDRA_GZIP}" -9nf "${livandra_docs_dir}/livandra.1" "${livandra_docs_dir}/changelog"
    DEPENDS "${livandra_docs_dir}/livandra.1.in" "${livandra_packaging_dir}/changelog"
    COMMENT "Compressing the manual page and the changelog"
    VERBATIM)
  add_custom_target(livandra_compressed_docs ALL
    DEPENDS "${livandra_docs_dir}/livandra.1.gz" "${livandra_docs_dir}/changelog.gz")
  install(FILES "${livandra_docs_dir}/livandra.1.gz"
    DESTINATION "${CMAKE_INSTALL_MANDIR}/man1"
    COMPONENT ${livandra_component})
  install(FILES "${livandra_docs_dir}/changelog.gz"
    DESTINATION "${livandra_docdir}"
    COMPONENT ${livandra_component})
else()
  message(WARNING "gzip not found: the manual page and the changelog will not be installed")
endif()

# The changelog's newest entry is the package's version.
file(STRINGS "${livandra_packaging_dir}/changelog" livandra_changelog_head LIMIT_COUNT 1)
if(NOT livandra_changelog_head MATCHES "^${livandra_package_name} \\(${PROJECT_VERSION}\\) ")
  message(WARNING "packaging/changelog starts with \"${livandra_changelog_head}\", "
                  "but the project's version is ${PROJECT_VERSION}: add an entry for it")
endif()

# --- The Debian package ---------------------------------------------------

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "${livandra_package_name}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Livandra developers")
set(CPACK_PACKAGE_CONTACT "Livandra developers <developers@livandra.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${livandra_dir_permissions})
set(CPACK_STRIP_FILES ON)
# Only our component, but as one package rather than one per component.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};${livandra_component};/")

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "temperament self-test in Russian")
set(CPACK_PACKAGE_DESCRIPTION
  "A small desktop program that puts 80 statements about habits and traits to\n"
  "the user, one at a time, each answered yes or no, and shows how the yes\n"
  "answers divide between the four classical temperaments: choleric, sanguine,\n"
  "phlegmatic and melancholic.\n"
  "\n"
  "All texts of the program are in Russian.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries come from dpkg-shlibdeps; the font is loaded by name at run
# time, so no library dependency would bring it in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# The toolkit's Wayland platform plugin: without it the program runs through
# XWayland in a Wayland session; with it, natively.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

# The same package from the same build, whenever and by whomever it is made.
# CPack writes the time of SOURCE_DATE_EPOCH into the package's archives
# where it is set, else the time of packing: it is set, while cpack runs, to
# the build's own time (cmake/SourceDateEpoch.cmake). The package's members
# get fixed modes after packing (cmake/deb_member_modes.cmake).
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_BINARY_DIR}/CPackSourceDateEpoch.cmake")
file(CONFIGURE OUTPUT "${CPACK_PROJECT_CONFIG_FILE}"
  CONTENT "set(ENV{SOURCE_DATE_EPOCH} \"@LIVANDRA_SOURCE_DATE_EPOCH@\")\n" @ONLY)

set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/deb_member_modes.cmake")

include(CPack)
