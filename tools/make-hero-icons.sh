#!/bin/sh
# Regenerates the hero content and renders the item icons (needs a built tree; runs under Xvfb).
set -e
cd "$(dirname "$0")/.."
python3 tools/make_hero_content.py
cmake --build build/release --target render_hero_icons
LIBGL_ALWAYS_SOFTWARE=1 SPLOTCHLY_AUDIO=silent xvfb-run -a -s "-screen 0 1280x1024x24" build/release/game/render_hero_icons
