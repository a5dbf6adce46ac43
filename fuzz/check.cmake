# The content checker's folder walk over a small game folder whose files come from the input.
qf_add_fuzzer(check_folder SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_folder.cpp LIBS qf_check)
