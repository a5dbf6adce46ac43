# Small parser-style reads through the engine's buffered file against the C library's fread.
qf_add_bench(file_read SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/file_read_bench.cpp LIBS qf_platform)
