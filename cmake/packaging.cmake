# The Debian package: `cpack -G DEB` in a build tree gives ironmarch-editor_<version>_<arch>.deb
# with what `cmake --install` installs, under /usr. scripts/package configures the tree as Debian
# wants it (/usr/games, pages in section 6) and runs it.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "the Ironmarch Editor developers")
# The maintainer as the project's history names its authors; debian/control names the same.
set(CPACK_PACKAGE_CONTACT
    "Seed b5910e48 maintainers <maintainers@users.noreply.c-seed-b5910e48.example>"
    CACHE STRING "The maintainer named in the package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen editor for the saved games of Ironmarch")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A text-mode editor, with mouse and keys, for the saved games (*.SAV) of\n"
       "Ironmarch, an old DOS game in which the player equips and leads a team of\n"
       "up to eight soldiers. It shows the eight soldiers of a saved team side\n"
       "by side: their items, attribute points, names and camouflage can be\n"
       "changed, items and points copied between soldiers, and the team written\n"
       "back into the file byte by byte, in place, with a backup beside it.\n"
       "From the command line it prints a saved game as a table or as JSON,\n"
       "applies edits given as JSON, and compares two saved games;\n"
       "ironmarch-make-saves writes fictional demo saves to try it on.")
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

# A native package's changelog, as Debian wants one in the documentation. Its date is
# SOURCE_DATE_EPOCH where that is set (scripts/package sets it to the last commit's), so the
# same tree gives the same bytes. The debian/ build installs debian/changelog instead.
option(IRONMARCH_INSTALL_CHANGELOG "Install the changelog made from doc/changelog.in" ON)
string(TIMESTAMP IRONMARCH_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${PROJECT_SOURCE_DIR}/doc/changelog.in" "${PROJECT_BINARY_DIR}/doc/changelog" @ONLY)
if(GZIP_PROGRAM AND IRONMARCH_INSTALL_CHANGELOG)
  add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/doc/changelog.gz"
                     COMMAND "${GZIP_PROGRAM}" -9 -n -k -f "${PROJECT_BINARY_DIR}/doc/changelog"
                     DEPENDS "${PROJECT_BINARY_DIR}/doc/changelog" VERBATIM)
  add_custom_target(changelog ALL DEPENDS "${PROJECT_BINARY_DIR}/doc/changelog.gz")
  install(FILES "${PROJECT_BINARY_DIR}/doc/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()

include(CPack)
