# Ogg decoding through the engine's decoder against bare libvorbisfile on the same file (compare the two
# times: the engine's should be within 5%), and the XM sequencer's CPU time per second of music.
qf_add_bench(audio SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_bench.cpp ${PROJECT_SOURCE_DIR}/tests/audio/AudioFixtures.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/TempDir.cpp LIBS qf_audio qf_content)
target_include_directories(bench_audio PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/audio)
