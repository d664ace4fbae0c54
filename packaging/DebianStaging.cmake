# Run by CPack on its staging folder before the package is made, to give it
# the layout and the programs Debian's own tools would: a game's programs in
# /usr/games whatever bin folder the build installs to (the launcher's
# relative link stays valid from there), and no compiler notes in them.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT IS_DIRECTORY ${staged}/bin)
  message(FATAL_ERROR "no programs staged in ${staged}/bin")
endif()
file(RENAME ${staged}/bin ${staged}/games)

find_program(strip_program strip REQUIRED)
file(GLOB programs ${staged}/games/* ${staged}/lib/nuvbrikko/NUVBRK ${staged}/lib/nuvbrikko/*.so)
foreach(program ${programs})
  if(NOT IS_SYMLINK ${program})
    execute_process(COMMAND ${strip_program} --remove-section=.comment --remove-section=.note ${program}
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
