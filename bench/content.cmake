# The content writers that dominate the demo builder's run on every build.
qf_add_bench(content SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/content_bench.cpp LIBS qf_content)
