# The on-screen keyboard's characters.txt reader (any byte-order mark, short and broken rows).
qf_add_fuzzer(gui_keyboard_characters SOURCES ${CMAKE_CURRENT_LIST_DIR}/gui_keyboard_characters.cpp LIBS qf_gui)
