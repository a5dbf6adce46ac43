# Game shell parsers: the language file and the save file.
qf_add_fuzzer(shell_language SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_language.cpp LIBS qf_game)
qf_add_fuzzer(shell_save SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_save.cpp LIBS qf_game)
