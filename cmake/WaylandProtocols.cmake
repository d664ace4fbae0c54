# Wayland's client library, its cursor themes (the program loads that
# library itself, at the first pointer shape), and the protocol glue made at
# build time by wayland-scanner from the XML that Debian's wayland-protocols
# installs (or from a file of ours, for protocols it does not carry).
pkg_check_modules(WAYLAND REQUIRED IMPORTED_TARGET wayland-client wayland-cursor)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

# nuv_wayland_protocols(TARGET xml...): each XML, a path under
# wayland-protocols' folder (stable/xdg-shell/xdg-shell.xml) or an absolute
# path, gives TARGET its client header <name>-client-protocol.h (on the
# include path) and its interface code, compiled into TARGET.
function(nuv_wayland_protocols target)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols/${target}")
  file(MAKE_DIRECTORY "${out}")
  foreach(xml IN LISTS ARGN)
    if(NOT IS_ABSOLUTE "${xml}")
      set(xml "${WAYLAND_PROTOCOLS_DIR}/${xml}")
    endif()
    get_filename_component(name "${xml}" NAME_WE)
    add_custom_command(
      OUTPUT "${out}/${name}-client-protocol.h" "${out}/${name}-protocol.c"
      COMMAND "${WAYLAND_SCANNER}" client-header "${xml}" "${out}/${name}-client-protocol.h"
      COMMAND "${WAYLAND_SCANNER}" private-code "${xml}" "${out}/${name}-protocol.c"
      DEPENDS "${xml}"
      VERBATIM)
    target_sources(${target} PRIVATE "${out}/${name}-client-protocol.h" "${out}/${name}-protocol.c")
  endforeach()
  target_include_directories(${target} SYSTEM PRIVATE "${out}")
endfunction()
