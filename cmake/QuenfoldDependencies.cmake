# Every outside library comes from a Debian package and is found through pkg-config.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# SDL2's flags add -D_REENTRANT, which glibc ignores. Left in, it would give the targets that link
# SDL other macros than the rest, and the tests could not share one precompiled header.
get_target_property(qf_sdl2_options PkgConfig::SDL2 INTERFACE_COMPILE_OPTIONS)
if(qf_sdl2_options)
  list(REMOVE_ITEM qf_sdl2_options -D_REENTRANT)
  set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_COMPILE_OPTIONS "${qf_sdl2_options}")
endif()
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
pkg_check_modules(GL REQUIRED IMPORTED_TARGET gl)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
# DevIL: IL and ILU only. ILUT would pull SDL 1.2 and Allegro into the process, so textures are uploaded by hand.
pkg_check_modules(DEVIL REQUIRED IMPORTED_TARGET IL ILU)
# libpng and libjpeg(-turbo) directly: their own interfaces decode PNG and JPEG faster than through DevIL.
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
