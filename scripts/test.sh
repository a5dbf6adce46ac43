#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (g++), then the ASan+UBSan build (clang, so
# a second compiler checks the code too) that also links the libFuzzer targets, then a short run of each. Warnings are
# errors in all of them. Tests that need a window run on one virtual X screen with Mesa's software GL;
# sound tests use OpenAL Soft's null or file-writing output. Every ctest run fails when it finds no
# test, so a build that silently left the tests out cannot pass.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/build-options.sh

jobs=$(nproc)
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX -noreset")
export LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11

# The playthroughs drive the X server's pointer and keyboard focus, which any other test's window
# would take: they run one at a time on an X server of their own, beside the rest of the suite on
# another, instead of alone at the end.
playthroughs='^(WholeDemo|Playthrough|ScenePlaythrough|MenuPlaythrough|FullScreenPlaythrough|InstalledGame)\.'
suite() {  # <build folder> [<regex of playthroughs to leave out>]
  local dir=$1 skip=${2:-} status=0
  local exclude=(); [ -z "$skip" ] || exclude=(-E "$skip")
  "${xvfb[@]}" ctest --test-dir "$dir" --no-tests=error --output-on-failure -R "$playthroughs" "${exclude[@]}" \
    > "$dir/playthroughs.log" 2>&1 &
  local players=$!
  # xvfb-run -a takes the first free display number: the first server needs a moment to hold its own.
  sleep 5
  "${xvfb[@]}" ctest --test-dir "$dir" --no-tests=error --output-on-failure -j "$jobs" -E "$playthroughs" || status=1
  wait "$players" || status=1
  echo "-- the playthroughs, on their own X server:"
  cat "$dir/playthroughs.log"
  return "$status"
}

echo "== normal build =="
cmake -S . -B build "${normal_build_options[@]}"
cmake --build build -j "$jobs"
suite build

echo "== ASan+UBSan build (clang), with the libFuzzer targets =="
# One clang build serves both: the libraries carry the fuzzers' coverage instrumentation, which the
# tests' sanitizer runtime answers with its own empty callbacks, so the code is compiled once.
# Asserts stay on; -O1 with line tables runs the suite about twice as fast as -O0 and still gives
# every report its file and line.
cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" "-DCMAKE_C_FLAGS_DEBUG=-O1 -gline-tables-only" \
  -DQF_TESTS=ON -DQF_BENCH=OFF -DQF_WERROR=ON -DQF_SANITIZE=ON -DQF_TSAN=OFF -DQF_FUZZ=ON
cmake --build build-asan -j "$jobs"
# The shorter playthroughs (the story's stretches, the scene's, and the full-screen run's start of the
# story) replay parts of the whole-demo run, which this build plays in full; the normal build runs
# them all.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
suite build-asan '^(Playthrough\..*StepsFrom|ScenePlaythrough\.|FullScreenPlaythrough\.)'
unset ASAN_OPTIONS UBSAN_OPTIONS

echo "== fuzz targets (short runs) =="
targets=(build-asan/fuzz/fuzz_*)
[ -x "${targets[0]}" ] || { echo "no fuzz target was built"; exit 1; }
fuzz() {
  local target=$1 name
  name=$(basename "$target")
  # Absolute paths: a target may change its working directory (the save reader works in one).
  local corpus="$PWD/build-asan/corpus/$name" seeds="$PWD/fuzz/seeds/$name"
  mkdir -p "$corpus"
  [ -d "$seeds" ] || seeds=""
  ASAN_OPTIONS=detect_leaks=0 "$target" -max_total_time="${QF_FUZZ_SECONDS:-15}" -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=0 "$corpus" $seeds > "$corpus.log" 2>&1 \
    || { echo "fuzz target $name failed:"; tail -n 40 "$corpus.log"; return 1; }
  echo "fuzz $name: ok"
}
# One target per core at a time; each runs single-threaded.
running=() failed=0
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  fuzz "$target" &
  running+=($!)
  if [ ${#running[@]} -ge "$jobs" ]; then
    wait "${running[0]}" || failed=1
    running=("${running[@]:1}")
  fi
done
for pid in "${running[@]}"; do wait "$pid" || failed=1; done
[ "$failed" = 0 ] || { echo "a fuzz target failed"; exit 1; }
