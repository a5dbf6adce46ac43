find_package(GTest REQUIRED)
include(GoogleTest)

# qf_add_test(<name> LABEL <subsystem> SOURCES ... [LIBS ...] [ENV ...] [TIMEOUT s] [SERIAL])
# One GoogleTest executable; every case becomes its own ctest entry carrying the subsystem label.
# Tests that open a window or a sound device get the software GL / null audio environment by default.
# SERIAL runs each case with no other test beside it: for cases that need the X server's keyboard
# focus or pointer, which any other test's window would take.
function(qf_add_test name)
  cmake_parse_arguments(T "SERIAL" "LABEL;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "qf_add_test(${name}) needs a LABEL")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_precompile_headers(${name} REUSE_FROM qf_testsupport)
  # Through a precompiled header g++ 12 no longer knows that the standard library's inlined string
  # copies come from a system header, and reports its known false out-of-bounds and overflow warnings
  # there.
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds -Wno-stringop-overflow>)
  # Every test may copy the demo the build writes once.
  add_dependencies(${name} quenfold-install-files)
  target_link_libraries(${name} PRIVATE ${T_LIBS} qf_testsupport GTest::gtest GTest::gtest_main)
  set(env
    LIBGL_ALWAYS_SOFTWARE=1
    SDL_VIDEODRIVER=x11
    ALSOFT_DRIVERS=null
    QF_SOURCE_DIR=${PROJECT_SOURCE_DIR}
    QF_BINARY_DIR=${PROJECT_BINARY_DIR}
    QF_DEMO_DIR=${QF_BUILT_DEMO_DIR}
    TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp
    ${T_ENV})
  # gtest_discover_tests flattens list-valued properties, so an ENVIRONMENT list would lose all but its
  # first entry. The variables are set by running every case (and the discovery) through `cmake -E env`.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${env})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT} RUN_SERIAL ${T_SERIAL})
endfunction()
