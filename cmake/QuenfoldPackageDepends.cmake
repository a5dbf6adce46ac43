# Read by cpack once per package kind. The Debian package depends on the library packages its programs
# load, as dpkg-shlibdeps finds them from the installed system, never on the build's development packages.
if(CPACK_GENERATOR STREQUAL "DEB")
  include(${CPACK_QF_PROGRAM_LIST})
  # dpkg-shlibdeps insists on running in a source package's folder.
  file(MAKE_DIRECTORY ${CPACK_QF_SHLIBDEPS_DIR}/debian)
  file(TOUCH ${CPACK_QF_SHLIBDEPS_DIR}/debian/control)
  execute_process(COMMAND dpkg-shlibdeps -O ${QF_PACKAGE_PROGRAMS}
    WORKING_DIRECTORY ${CPACK_QF_SHLIBDEPS_DIR}
    OUTPUT_VARIABLE found ERROR_VARIABLE problems RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT found MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps found no libraries of ${QF_PACKAGE_PROGRAMS}:\n${problems}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
endif()
