# Window, input pipeline, debug menu and start-up tests.
set(window_test_libs qf_platform PkgConfig::SDL2)

qf_add_test(platform_input_pipeline_test LABEL platform
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/InputPipelineTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/KeyCodesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/EventTranslateTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DebugMenuTest.cpp
  LIBS ${window_test_libs})

qf_add_test(platform_display_layout_test LABEL platform
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DisplayModeTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/WindowPlacementTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/StatusLineTest.cpp
  LIBS ${window_test_libs})

qf_add_test(platform_startup_test LABEL platform
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/StartupTest.cpp
  LIBS qf_frontend)

# These open a real window: they need a DISPLAY (xvfb-run in CI).
qf_add_test(platform_window_test LABEL platform
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowTest.cpp
  LIBS ${window_test_libs} PkgConfig::GL)

# Keyboard focus and the pointer belong to whichever window opened last: these run alone.
qf_add_test(platform_window_focus_test LABEL platform SERIAL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowFocusTest.cpp
  LIBS ${window_test_libs})

qf_add_test(platform_window_process_test LABEL platform
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowProcessTest.cpp
  LIBS ${window_test_libs} qf_frontend qf_testsupport_x11)
add_dependencies(platform_window_process_test quenfold)

# Drawing and the pointer mapping follow the window's real size (full screen without a window manager).
find_package(X11 REQUIRED)
qf_add_test(platform_drawable_size_test LABEL platform
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DrawableSizeTest.cpp
  LIBS qf_testsupport_render qf_content PkgConfig::SDL2 PkgConfig::GL X11::X11)
