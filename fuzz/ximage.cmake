# Layered-image parsers: layers_PK.txt, paths.txt (with sampling and triangulation), parameter names
# and the expression language.
qf_add_fuzzer(ximage_layers SOURCES ${CMAKE_CURRENT_LIST_DIR}/ximage_layers.cpp LIBS qf_ximage)
qf_add_fuzzer(ximage_paths SOURCES ${CMAKE_CURRENT_LIST_DIR}/ximage_paths.cpp LIBS qf_ximage)
qf_add_fuzzer(ximage_params SOURCES ${CMAKE_CURRENT_LIST_DIR}/ximage_params.cpp LIBS qf_ximage)
qf_add_fuzzer(ximage_expression SOURCES ${CMAKE_CURRENT_LIST_DIR}/ximage_expression.cpp LIBS qf_ximage)
