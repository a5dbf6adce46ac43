# Language table loading and lookups, and the cost of one durable save-file write.
qf_add_bench(shell SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/shell_bench.cpp LIBS qf_game)
