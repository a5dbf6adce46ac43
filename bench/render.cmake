# Sprite throughput of the render facade against SDL2's SDL_Renderer drawing the same sprites in the same
# run (one texture, four alternating textures, turned and scaled sprites), and decoding plus uploading
# a 1024 x 768 PNG (time and peak memory). Both open windows: run under Xvfb with Mesa.
qf_add_bench(render_sprites SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_sprites.cpp LIBS qf_render PkgConfig::SDL2 PkgConfig::GL)
qf_add_bench(render_decode SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_decode.cpp LIBS qf_render PkgConfig::DEVIL)
# The demo's pictures decoded through the image library and through libpng's and libjpeg's own
# interfaces (CPU time, one thread).
qf_add_bench(render_decode_paths SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_decode_paths.cpp LIBS qf_render_decode qf_content)
