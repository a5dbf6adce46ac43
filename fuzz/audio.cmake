# Audio file parsers: WAV and Ogg Vorbis decoders, the XM module loader and sequencer.
qf_add_fuzzer(audio_sound_loader SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_sound_loader.cpp LIBS qf_audio)
qf_add_fuzzer(audio_xm SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_xm.cpp LIBS qf_audio)
