# Every outside library the program uses, found once for all targets.
set(OpenGL_GL_PREFERENCE LEGACY)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(GLUT REQUIRED)
find_package(TIFF REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Eigen3 3.3 REQUIRED NO_MODULE)
find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets OpenGL Test X11Extras)
# The window shell asks the X server where it shows a window (xcb), and how
# to send a held key's repeats on the toolkit's own connection (Xlib's XKB).
find_package(X11 REQUIRED COMPONENTS xcb)

find_path(LIB3DS_INCLUDE_DIR lib3ds/file.h)
find_library(LIB3DS_LIBRARY NAMES 3ds)
if(NOT LIB3DS_INCLUDE_DIR OR NOT LIB3DS_LIBRARY)
  message(FATAL_ERROR "lib3ds not found: install lib3ds-dev")
endif()
add_library(vanto_lib3ds INTERFACE)
target_include_directories(vanto_lib3ds INTERFACE ${LIB3DS_INCLUDE_DIR})
target_link_libraries(vanto_lib3ds INTERFACE ${LIB3DS_LIBRARY})
