# The content checker over the demo game: the time an author waits for `quenfold-check`.
qf_add_bench(check SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_bench.cpp LIBS qf_check)
target_compile_definitions(bench_check PRIVATE QF_DEMO_BUILDER="$<TARGET_FILE:quenfold-demo-builder>")
add_dependencies(bench_check quenfold-demo-builder)
