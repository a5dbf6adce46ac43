# Installing the game the way Debian lays out games: the programs in games/, the demo's data in
# share/games/quenfold/demo, and for the desktop an entry, icons, a software-centre record and a manual
# page in section 6. `cpack -G DEB` in the build tree turns the same rules into a Debian package.
include(GNUInstallDirs)

set(QF_INSTALL_GAMESDIR games CACHE STRING "Folder of the game programs, relative to the prefix")
set(QF_INSTALL_GAMEDATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/quenfold CACHE STRING
  "Folder of the games' data, relative to the prefix")
set(QF_PACKAGE_MAINTAINER "Quenfold developers <quenfold@example.org>" CACHE STRING
  "Maintainer field of the Debian package")
foreach(dir QF_INSTALL_GAMESDIR QF_INSTALL_GAMEDATADIR)
  # The launcher finds the data from its own place, which only works for folders inside the prefix.
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix")
  endif()
endforeach()

set(qf_app_id org.quenfold.Quenfold)
set(qf_packaging_src ${PROJECT_SOURCE_DIR}/packaging)
set(qf_packaging_out ${PROJECT_BINARY_DIR}/packaging)

# The demo as installed, written again whenever the builder changes. Its own folder: play.sh recreates
# build/demo, and a running game there writes its save file beside Data.
set(qf_demo_dir ${qf_packaging_out}/demo)
# The tests copy this demo too, instead of running the builder for each case.
set(QF_BUILT_DEMO_DIR ${qf_demo_dir})
add_custom_command(OUTPUT ${qf_packaging_out}/demo.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${qf_demo_dir}
  COMMAND quenfold-demo-builder ${qf_demo_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${qf_packaging_out}/demo.stamp
  DEPENDS quenfold-demo-builder
  COMMENT "Writing the demo game's data to install"
  VERBATIM)

# The content checker is installed beside the game when this build has it.
set(qf_programs quenfold)
set(qf_pages quenfold.6 quenfold-demo.6)
if(TARGET quenfold-check)
  list(APPEND qf_programs quenfold-check)
  list(APPEND qf_pages quenfold-check.6)
endif()

# Debian compresses manual pages with gzip -9n (no name or time stamp, so the bytes repeat).
find_program(QF_GZIP gzip REQUIRED)
set(qf_manual_pages)
foreach(page IN LISTS qf_pages)
  add_custom_command(OUTPUT ${qf_packaging_out}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${qf_packaging_src}/${page} ${qf_packaging_out}/${page}
    COMMAND ${QF_GZIP} -9nf ${qf_packaging_out}/${page}
    DEPENDS ${qf_packaging_src}/${page}
    VERBATIM)
  list(APPEND qf_manual_pages ${qf_packaging_out}/${page}.gz)
endforeach()
add_custom_target(quenfold-install-files ALL DEPENDS ${qf_packaging_out}/demo.stamp ${qf_manual_pages})

file(RELATIVE_PATH QF_LAUNCHER_TO_DATA /prefix/${QF_INSTALL_GAMESDIR} /prefix/${QF_INSTALL_GAMEDATADIR}/demo/Data)
configure_file(${qf_packaging_src}/quenfold-demo.in ${qf_packaging_out}/quenfold-demo @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS ${qf_programs} RUNTIME DESTINATION ${QF_INSTALL_GAMESDIR})
install(PROGRAMS ${qf_packaging_out}/quenfold-demo DESTINATION ${QF_INSTALL_GAMESDIR})
install(DIRECTORY ${qf_demo_dir}/Data DESTINATION ${QF_INSTALL_GAMEDATADIR}/demo)
install(DIRECTORY ${qf_demo_dir}/icons/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)
install(FILES ${qf_packaging_src}/${qf_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${qf_manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The menu entry starts the launcher by its full path (a desktop session's PATH may lack games/), and
# the prefix is only known for sure when installing: `cmake --install --prefix` may change it.
install(CODE "
  set(QF_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${QF_INSTALL_GAMESDIR}/quenfold-demo\")
  file(READ \"${qf_packaging_src}/${qf_app_id}.desktop.in\" entry)
  string(CONFIGURE \"\${entry}\" entry @ONLY)
  set(target \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/applications/${qf_app_id}.desktop\")
  message(STATUS \"Installing: \${target}\")
  file(WRITE \"\${target}\" \"\${entry}\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${target}\")
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenfold)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hidden-object adventure game on a stormy coast")
set(CPACK_PACKAGE_DESCRIPTION [[
A storm has scattered the lighthouse keeper's things over the cliff, and the
lamp must be lit before the ships come home. Find what is hidden in painted
scenes, talk with the keeper and solve the puzzles of the story.
.
Start it from the desktop's game menu or with quenfold-demo.]])
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QF_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Run-time dependencies come from the libraries the programs load (dpkg-shlibdeps), never from the
# development packages the build used. CPack's own search runs `file` on every installed file, minutes
# for the demo's pictures, so the programs, the only files that load libraries, are named to it directly.
list(TRANSFORM qf_programs REPLACE "(.+)" "$<TARGET_FILE:\\1>" OUTPUT_VARIABLE qf_program_files)
file(GENERATE OUTPUT ${qf_packaging_out}/PackagePrograms.cmake
  CONTENT "set(QF_PACKAGE_PROGRAMS \"${qf_program_files}\")\n")
set(CPACK_QF_PROGRAM_LIST ${qf_packaging_out}/PackagePrograms.cmake)
set(CPACK_QF_SHLIBDEPS_DIR ${qf_packaging_out}/shlibdeps)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/QuenfoldPackageDepends.cmake)
set(CPACK_STRIP_FILES ON)
# The package is staged through DESTDIR, so the install rules see the real prefix (/usr) and the menu
# entry names /usr/games/quenfold-demo rather than the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
