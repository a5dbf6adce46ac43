#!/usr/bin/env bash
# Installs what is missing, builds the game, generates the demo game's data and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/build-options.sh
cmake -S . -B build "${normal_build_options[@]}"
# Only what the game needs; the tests and benchmarks of the same build are built by test.sh.
cmake --build build --target quenfold quenfold-demo-builder
demo=build/demo
rm -rf "$demo" && mkdir -p "$demo"
build/tools/quenfold-demo-builder "$demo"
cd "$demo"
if [ -z "${DISPLAY:-}" ]; then
  echo "No DISPLAY: starting the game on a virtual screen (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX -noreset" ../app/quenfold
fi
exec ../app/quenfold
