find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The desktop backend speaks to X over one xcb connection. xcb-cursor, the
# keyboard's xcb-xkb and xkbcommon-x11, and xkbcommon itself are loaded at
# run time (their headers only are needed here).
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb xcb-shape xcb-shm)
pkg_check_modules(XCB_CURSOR REQUIRED xcb-cursor)
pkg_check_modules(XKB_X11 REQUIRED xcb-xkb xkbcommon-x11)
# xkbcommon alone: the key table's test builds keymaps from their names.
pkg_check_modules(XKBCOMMON REQUIRED IMPORTED_TARGET xkbcommon)
# Xlib only for the measuring tools (tools/firstframe), which look at the
# program from outside as another X client would.
pkg_check_modules(XLIB IMPORTED_TARGET x11)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
if(NUV_TESTS)
  find_package(GTest REQUIRED)
endif()
if(NUV_BENCH)
  find_package(benchmark REQUIRED)
endif()
