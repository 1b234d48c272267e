#!/usr/bin/env bash
# Rewrites the save fixtures tests/fixtures/saves/<name>/prefs.db from tests/fixtures/saves/<name>.json
# with the game's own PlayerData. Use a fixture with: splotchly --data-dir tests/fixtures/saves/world2
# (the game writes to that folder, so copy it first when it must stay as it is).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" -j "$(nproc)" --target make_save_fixture
for description in tests/fixtures/saves/*.json; do
  name="$(basename "$description" .json)"
  "$build/game/make_save_fixture" "$description" "tests/fixtures/saves/$name"
  rm -rf "tests/fixtures/saves/$name/logs" "tests/fixtures/saves/$name"/*.log
done
