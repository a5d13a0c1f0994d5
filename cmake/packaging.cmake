# The Debian package: `cpack -G DEB` in a build tree gives ironmarch-editor_<version>_<arch>.deb
# with what `cmake --install` installs, under /usr. scripts/package configures the tree as Debian
# wants it (/usr/games, pages in section 6) and runs it.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "the Ironmarch Editor developers")
set(CPACK_PACKAGE_CONTACT "Ironmarch Editor developers <ironmarch-editor@users.noreply.invalid>"
    CACHE STRING "The maintainer named in the package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen editor for the saved games of Ironmarch")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A text-mode editor, with mouse and keys, for the saved games (*.SAV) of\n"
       "the old game Ironmarch. It shows the eight soldiers of a saved team side\n"
       "by side: their items, attribute points, names and camouflage can be\n"
       "changed, items and points copied between soldiers, and the team written\n"
       "back into the file byte by byte, in place, with a backup beside it.\n"
       "ironmarch-editor --print shows a saved game as a table or as JSON without\n"
       "a terminal; ironmarch-make-saves writes fictional demo saves to try it on.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Everything of the project installs as the default component; naming it keeps the manifest of
# the package's install apart from that of a `cmake --install` (which `uninstall` reads).
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies come from the shared libraries the programs link, through dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# A native package's changelog, as Debian wants one in the documentation.
string(TIMESTAMP IRONMARCH_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${PROJECT_SOURCE_DIR}/doc/changelog.in" "${PROJECT_BINARY_DIR}/doc/changelog" @ONLY)
if(GZIP_PROGRAM)
  add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/doc/changelog.gz"
                     COMMAND "${GZIP_PROGRAM}" -9 -n -k -f "${PROJECT_BINARY_DIR}/doc/changelog"
                     DEPENDS "${PROJECT_BINARY_DIR}/doc/changelog" VERBATIM)
  add_custom_target(changelog ALL DEPENDS "${PROJECT_BINARY_DIR}/doc/changelog.gz")
  install(FILES "${PROJECT_BINARY_DIR}/doc/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()

include(CPack)
