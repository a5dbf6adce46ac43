# Every outside library comes from a Debian package and is found through pkg-config.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
pkg_check_modules(GL REQUIRED IMPORTED_TARGET gl)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
# DevIL: IL and ILU only. ILUT would pull SDL 1.2 and Allegro into the process, so textures are uploaded by hand.
pkg_check_modules(DEVIL REQUIRED IMPORTED_TARGET IL ILU)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
