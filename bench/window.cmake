# The input pipeline's per-frame cost: SDL events through the message stage and the input update.
qf_add_bench(input_pipeline SOURCES ${CMAKE_CURRENT_LIST_DIR}/input_pipeline.cpp LIBS qf_platform PkgConfig::SDL2)
