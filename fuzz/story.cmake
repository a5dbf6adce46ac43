# Story files: splitting into lines, parsing each line and reading the command steps' keys.
qf_add_fuzzer(story_lines SOURCES ${CMAKE_CURRENT_LIST_DIR}/story_lines.cpp LIBS qf_story)
