# A bare SDL2 + OpenGL loop drawing a menu-like screen at 60 frames per second: the floor the start-up
# benchmark measures the real menus against.
qf_add_bench(menu_floor SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_floor.cpp LIBS PkgConfig::SDL2 PkgConfig::GL)
