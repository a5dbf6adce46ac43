# The game's peak resident memory over the whole demo, played by the whole-demo playthrough's stages.
# Drives the X server's pointer: run under its own xvfb-run, nothing else on that display.
qf_add_bench(whole_demo SOURCES ${CMAKE_CURRENT_LIST_DIR}/whole_demo_bench.cpp LIBS qf_e2e_support)
add_dependencies(bench_whole_demo quenfold quenfold-install-files)
