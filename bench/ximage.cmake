# Layered images: loading a generated 200-layer art folder (directly and through the background
# loader), and updating and drawing 1000 animated XImages per frame. Both open a window: run under Xvfb.
qf_add_bench(ximage SOURCES ${CMAKE_CURRENT_LIST_DIR}/ximage_bench.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/RenderSession.cpp
  LIBS qf_ximage qf_render qf_content)
target_include_directories(bench_ximage PRIVATE ${PROJECT_SOURCE_DIR}/tests)
