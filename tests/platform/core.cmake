# Clock, random numbers, log, process exit, threads and files.
qf_add_test(platform_file_test LABEL platform SOURCES FileTest.cpp LIBS qf_platform)
qf_add_test(platform_path_resolver_test LABEL platform SOURCES PathResolverTest.cpp LIBS qf_platform)
qf_add_test(platform_thread_test LABEL platform SOURCES ThreadTest.cpp LIBS qf_platform)
qf_add_test(platform_clock_log_test LABEL platform SOURCES ClockLogTest.cpp LIBS qf_platform)
qf_add_test(platform_frame_pacer_test LABEL platform SOURCES FramePacerTest.cpp LIBS qf_platform)
