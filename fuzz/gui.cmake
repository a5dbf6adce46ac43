# GUI: the link command language and screen descriptions.
qf_add_fuzzer(gui_commands SOURCES ${CMAKE_CURRENT_LIST_DIR}/gui_commands.cpp LIBS qf_gui)
qf_add_fuzzer(gui_screen SOURCES ${CMAKE_CURRENT_LIST_DIR}/gui_screen.cpp LIBS qf_gui)
