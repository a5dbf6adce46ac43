# GUI: update and draw of the demo's busiest menu screen, built by the demo builder into a temporary
# folder. Opens a window: run under Xvfb.
qf_add_bench(gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/gui_bench.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/RenderSession.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/ChildProcess.cpp
  LIBS qf_gui qf_render)
target_include_directories(bench_gui PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bench_gui PRIVATE QF_DEMO_BUILDER="$<TARGET_FILE:quenfold-demo-builder>")
add_dependencies(bench_gui quenfold-demo-builder)
