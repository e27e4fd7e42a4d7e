#!/usr/bin/env bash
# Renders the level editor's tile pictures, assets/Levels/tiles/<base name>.png at 64 x 64, from the
# game's SVG art (and the editor-only pictures in tools/art/editor/), through the game's own SVG
# loader. The level files' tileset points at these pictures by base name; re-run after changing art.
set -euo pipefail
cd "$(dirname "$0")/../.."
mkdir -p build
if [ ! -x build/svg2png ] || [ tools/art/svg2png.c -nt build/svg2png ]; then
    gcc tools/art/svg2png.c -o build/svg2png $(pkg-config --cflags --libs sdl2 SDL2_image)
fi
python3 tools/art/compose.py tiles
