# Picture parsers without a window: the decoding path (PNG, JPEG, DDS, "jpga"; libpng and libjpeg with the
# image library behind them), the DDS reader with its row flipping, and the "jpga" container split.
qf_add_fuzzer(render_decode SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_decode.cpp LIBS qf_render_decode)
qf_add_fuzzer(render_dds SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_dds.cpp LIBS qf_render_decode)
qf_add_fuzzer(render_jpga SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_jpga.cpp LIBS qf_render_decode)
