# Run by CPack on its staging folder before the package is made: Debian
# keeps the programs of a game in /usr/games, whatever bin folder the build
# installs to (the launcher's relative link stays valid from there).
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT IS_DIRECTORY ${staged}/bin)
  message(FATAL_ERROR "no programs staged in ${staged}/bin")
endif()
file(RENAME ${staged}/bin ${staged}/games)
