# What `cmake --install` puts where: the programs (installed beside their targets), the man
# pages filled in with the version and compressed, the documentation, the bash completion; and
# an `uninstall` target that removes what the last install put down.


string(TIMESTAMP IRONMARCH_MAN_DATE "%Y-%m" UTC)  # SOURCE_DATE_EPOCH, where set, wins
set(IRONMARCH_DOCDIR "${CMAKE_INSTALL_FULL_DOCDIR}")

find_program(GZIP_PROGRAM gzip)
set(man_pages)
foreach(page ironmarch-editor ironmarch-make-saves)
  set(page_file "${PROJECT_BINARY_DIR}/doc/${page}.${IRONMARCH_MAN_SECTION}")
  # The page in doc/ holds @VARIABLES@ for the version, the date and the section.
  configure_file("${PROJECT_SOURCE_DIR}/doc/${page}.1" "${page_file}" @ONLY)
  if(GZIP_PROGRAM)
    # -n leaves out the name and time stamp, so that the same page always gives the same bytes.
    add_custom_command(OUTPUT "${page_file}.gz"
                       COMMAND "${GZIP_PROGRAM}" -9 -n -k -f "${page_file}"
                       DEPENDS "${page_file}" VERBATIM)
    list(APPEND man_pages "${page_file}.gz")
  else()
    list(APPEND man_pages "${page_file}")
  endif()
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man${IRONMARCH_MAN_SECTION}")

# The README for users (the one at the top of the sources is for developers, with pictures that
# are not installed), and the JSON Schema of --json and --diff --json.
install(FILES doc/README.user.md DESTINATION "${CMAKE_INSTALL_DOCDIR}" RENAME README.md)
install(FILES LICENSE debian/copyright doc/ironmarch-editor.schema.json
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# bash-completion loads a completion by the command's name, so each program gets its file
# (completions_dir is set in install_dirs.cmake).
install(FILES completion/ironmarch-editor DESTINATION "${completions_dir}")
install(FILES completion/ironmarch-editor DESTINATION "${completions_dir}"
        RENAME ironmarch-make-saves)

configure_file("${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake.in"
               "${PROJECT_BINARY_DIR}/uninstall.cmake" @ONLY)
add_custom_target(uninstall COMMAND "${CMAKE_COMMAND}" -P "${PROJECT_BINARY_DIR}/uninstall.cmake"
                  VERBATIM)
