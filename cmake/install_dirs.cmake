# Where the install puts things, and before anything is installed (so included ahead of every
# other install rule) the record of the directories it makes, which `uninstall` removes again.

# Debian keeps games and the tools that come with them in /usr/games, their pages in section 6
# (scripts/package builds so); elsewhere they are user commands of section 1.
if(CMAKE_INSTALL_BINDIR STREQUAL "games")
  set(IRONMARCH_MAN_SECTION 6)
  set(IRONMARCH_MAN_VOLUME "Games")
else()
  set(IRONMARCH_MAN_SECTION 1)
  set(IRONMARCH_MAN_VOLUME "User Commands")
endif()
set(completions_dir "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")

# The directories the install is about to make (with every parent that is missing), added to
# a list in the build tree that `uninstall` reads. Kept with DESTDIR in front, so that an
# install into a staging tree never names a real one.
set(IRONMARCH_DIRS_MADE "${PROJECT_BINARY_DIR}/install_dirs_made.txt")
set(install_dirs "${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_DOCDIR}" "${completions_dir}"
                 "${CMAKE_INSTALL_MANDIR}/man${IRONMARCH_MAN_SECTION}")
install(CODE "
  set(made)
  if(EXISTS \"${IRONMARCH_DIRS_MADE}\")
    file(STRINGS \"${IRONMARCH_DIRS_MADE}\" made)
  endif()
  set(prefix \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  foreach(dir ${install_dirs})
    set(full \"\${prefix}/\${dir}\")
    while(NOT EXISTS \"\${full}\")
      list(APPEND made \"\${full}\")
      get_filename_component(full \"\${full}\" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES made)
  list(JOIN made \"\\n\" lines)
  file(WRITE \"${IRONMARCH_DIRS_MADE}\" \"\${lines}\\n\")
")
