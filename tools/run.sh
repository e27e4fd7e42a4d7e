#!/usr/bin/env bash
# Set-up, build and play, from a fresh machine: tools/run.sh [plumvale arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target plumvale
exec build/plumvale "$@"
