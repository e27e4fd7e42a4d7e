#!/usr/bin/env bash
# Builds the game for a browser into build-web/site (HTML, JS, WebAssembly, the packed assets and
# the font): a folder of static files. Needs Debian's emscripten (tools/install-deps.sh).
#   tools/web/build.sh            configure when needed, then build
set -euo pipefail
cd "$(dirname "$0")/../.."
# Emscripten's linker runs Node.js scripts that need Debian's node-acorn from /usr/share/nodejs.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
if [ ! -f build-web/CMakeCache.txt ]; then
  cmake --preset web >/dev/null
fi
cmake --build --preset web
echo "built: $(pwd)/build-web/site (serve it with tools/web/serve.sh)"
