#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the ASan+UBSan build, then a short
# run of each libFuzzer target. Tests that need a window run on one virtual X screen with Mesa's
# software GL; sound tests use OpenAL Soft's null or file-writing output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX -noreset")
export LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11

echo "== normal build =="
cmake -S . -B build -G Ninja
cmake --build build -j "$jobs"
"${xvfb[@]}" ctest --test-dir build --output-on-failure -j "$jobs"

echo "== ASan+UBSan build =="
cmake -S . -B build-asan -G Ninja -DQF_SANITIZE=ON -DQF_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "${xvfb[@]}" ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzz targets (clang libFuzzer, short runs) =="
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQF_FUZZ=ON -DQF_TESTS=OFF -DQF_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug
cmake --build build-fuzz -j "$jobs"
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  # Absolute paths: a target may change its working directory (the save reader works in one).
  corpus="$PWD/build-fuzz/corpus/$(basename "$target")"
  mkdir -p "$corpus"
  seeds="$PWD/fuzz/seeds/$(basename "$target")"
  [ -d "$seeds" ] || seeds=""
  ASAN_OPTIONS=detect_leaks=0 "$target" -max_total_time="${QF_FUZZ_SECONDS:-15}" -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=0 "$corpus" $seeds > "$corpus.log" 2>&1 \
    || { echo "fuzz target $(basename "$target") failed:"; tail -n 40 "$corpus.log"; exit 1; }
  echo "fuzz $(basename "$target"): ok"
done
