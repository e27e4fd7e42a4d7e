#!/usr/bin/env bash
# Serves the web build (build-web/site) on this machine for a browser:
#   tools/web/serve.sh [PORT]     then open http://localhost:PORT/ (8000 unless told)
# Add ?level=3 to go straight into level 3, ?seed=7 for another random seed.
set -euo pipefail
cd "$(dirname "$0")/../.."
port="${1:-8000}"
if [ ! -f build-web/site/index.html ]; then
  echo "no web build yet: run tools/web/build.sh first" >&2
  exit 1
fi
echo "Plumvale on http://localhost:$port/ (Ctrl-C stops it)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
