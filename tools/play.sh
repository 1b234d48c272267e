#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: in a window where a display exists, else a
# short headless demo that exits by itself. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/release -j "$(nproc)" --target splotchly
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/game/splotchly --run "$@"
else
  echo "No display: running the headless bot demo (3600 frames, one minute of game time)."
  exec build/release/game/splotchly --headless --frames 3600 --seed 1 --run --bot "$@"
fi
