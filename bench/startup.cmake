# What a player waits for: start-up to the first menu frame, idle CPU windowed and full screen beside a
# bare SDL2 + OpenGL loop, the menu's peak memory, and (through the scene, minigame and whole-demo
# benchmarks) every load and the whole demo's peak memory. Run under xvfb-run from the build folder:
# bench/bench_startup_load [runs].
find_package(PNG REQUIRED)
qf_add_bench(startup_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_load.cpp LIBS qf_testsupport_x11 PNG::PNG)
add_dependencies(bench_startup_load quenfold quenfold-demo-builder bench_menu_floor bench_scene bench_minigame bench_whole_demo)
