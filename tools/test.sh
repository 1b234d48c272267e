#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. SANITIZE=1 builds with AddressSanitizer and
# UndefinedBehaviorSanitizer in build/asan instead of the Release build in build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
if [ "${SANITIZE:-0}" = "1" ]; then
  build=build/asan
  config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPLOTCHLY_SANITIZE=ON -DSPLOTCHLY_BENCH=OFF)
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"
else
  build=build/release
  config=(-DCMAKE_BUILD_TYPE=Release)
fi
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja "${config[@]}" > /dev/null
cmake --build "$build" -j "$jobs"
# Window tests need a display; without one they run on a virtual X server (Mesa's software renderer).
export LIBGL_ALWAYS_SOFTWARE=1
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$build" --output-on-failure -j "$jobs"
else
  ctest --test-dir "$build" --output-on-failure -j "$jobs"
fi
