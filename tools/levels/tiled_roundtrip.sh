#!/usr/bin/env bash
# Opens every level in the level editor (Tiled, headless) and saves a copy as the editor writes
# it, then checks that each copy reads to the same level as the original.
#   tools/levels/tiled_roundtrip.sh [OUT_DIR]     (default: a temporary folder)
# Needs Debian's tiled package (apt-get install -y tiled).
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-$(mktemp -d)}"
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
for level in assets/Levels/*.json assets/Levels/Classic/*.json; do
  tiled --export-map json "$level" "$out/$(basename "$level")" 2>/dev/null
done
echo "editor copies in $out"
python3 tools/levels/check_levels.py --same "$out"
