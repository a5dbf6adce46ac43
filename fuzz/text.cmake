# Text parsers: font.data in both forms and the byte-order-mark text reader.
qf_add_fuzzer(text_fontdata SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_fontdata.cpp LIBS qf_text)
qf_add_fuzzer(text_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_reader.cpp LIBS qf_text)
