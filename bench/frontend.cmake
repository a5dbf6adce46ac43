# The menus' start-up time, idle CPU and memory beside a bare SDL2 + OpenGL loop (run under xvfb-run).
qf_add_bench(menu_floor SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_floor.cpp LIBS PkgConfig::SDL2 PkgConfig::GL)
qf_add_bench(frontend_menu SOURCES ${CMAKE_CURRENT_LIST_DIR}/frontend_menu.cpp LIBS qf_testsupport_x11)
add_dependencies(bench_frontend_menu quenfold quenfold-demo-builder bench_menu_floor)
