# Minigame boards: a selector byte picks the colour code, the rings, the jigsaw or draughts; the rest is
# a layer list read into that board's rules.
qf_add_fuzzer(minigame_boards SOURCES ${CMAKE_CURRENT_LIST_DIR}/minigame_boards.cpp LIBS qf_minigame)
