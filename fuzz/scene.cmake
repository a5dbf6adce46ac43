# Scene layer lists: the object vocabulary read from layer and group names, and step-line folders.
qf_add_fuzzer(scene_layers SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_layers.cpp LIBS qf_scene)
