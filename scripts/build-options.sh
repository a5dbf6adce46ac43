# Sourced by play.sh and test.sh: the one set of options of the normal build in `build/`. Both scripts
# state every option, so whichever ran last, the cache holds the same values: neither script turns
# the tests off for the other, and running them in turn rebuilds nothing that did not change.
normal_build_options=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
  # Line tables are enough for a backtrace with file and line; full debug info made the build half
  # again as long.
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
  -DQF_TESTS=ON
  -DQF_BENCH=ON
  -DQF_WERROR=ON
  -DQF_SANITIZE=OFF
  -DQF_TSAN=OFF
  -DQF_FUZZ=OFF
)
