# Minigames: load time and frame time (update + draw) of every minigame the demo's story runs, on the
# boards the demo builder writes into a temporary folder. Opens a window: run under Xvfb.
qf_add_bench(minigame SOURCES ${CMAKE_CURRENT_LIST_DIR}/minigame_bench.cpp
  LIBS qf_frontend qf_testsupport_render)
target_include_directories(bench_minigame PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bench_minigame PRIVATE QF_DEMO_BUILDER="$<TARGET_FILE:quenfold-demo-builder>")
add_dependencies(bench_minigame quenfold-demo-builder)
