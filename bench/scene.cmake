# Hidden-object scenes: the demo's busiest screen (update + draw per frame, draw calls) and its load
# time with the background loader. Opens a window: run under Xvfb.
qf_add_bench(scene SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_bench.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/RenderSession.cpp
  LIBS qf_scene qf_render)
target_include_directories(bench_scene PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bench_scene PRIVATE QF_DEMO_BUILDER="$<TARGET_FILE:quenfold-demo-builder>")
add_dependencies(bench_scene quenfold-demo-builder)
