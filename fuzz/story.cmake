# Story files: splitting into lines, parsing each line and reading the command steps' keys.
qf_add_fuzzer(story_lines SOURCES ${CMAKE_CURRENT_LIST_DIR}/story_lines.cpp LIBS qf_story)
# Dialog scripts: the same splitting, then each line read into a dialog command.
qf_add_fuzzer(story_dialog SOURCES ${CMAKE_CURRENT_LIST_DIR}/story_dialog.cpp LIBS qf_story)
