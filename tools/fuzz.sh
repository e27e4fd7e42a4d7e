#!/usr/bin/env bash
# Runs every fuzz target (tests/fuzz/*.cc) for SECONDS each, one after another, from its seeds
# (tests/fuzz/seeds.txt) and what earlier runs found (build-fuzz/corpus/NAME), in the fuzz build
# (clang, AddressSanitizer, UndefinedBehaviorSanitizer; configured and built when missing).
#
#   tools/fuzz.sh 600                        ten minutes of each target
#   tools/fuzz.sh 60 fuzz_level_document     one target
#
# A finding is kept as build-fuzz/NAME-crash-* (replay it with build-fuzz/NAME FILE) and makes the
# exit status 1. Needs Debian's clang and libclang-rt-14-dev.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: tools/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift
if ! command -v clang++ >/dev/null; then
  echo "tools/fuzz.sh: the fuzz build needs clang: tools/install-deps.sh (clang, libclang-rt-14-dev)" >&2
  exit 1
fi
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DPLUMVALE_FUZZ=ON -DPLUMVALE_TESTS=OFF -DPLUMVALE_BENCH=OFF >/dev/null
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in tests/fuzz/*.cc; do targets+=("$(basename "$src" .cc)"); done
fi
cmake --build build-fuzz -j "${JOBS:-6}" --target "${targets[@]}"

failed=()
for name in "${targets[@]}"; do
  seeds=$(awk -v t="$name" '$1 == t { $1 = ""; print }' tests/fuzz/seeds.txt)
  if [ -z "$seeds" ]; then
    echo "tools/fuzz.sh: tests/fuzz/seeds.txt names no seeds for $name" >&2
    exit 1
  fi
  mkdir -p "build-fuzz/corpus/$name"
  dict=()
  if [ -f "tests/fuzz/$name.dict" ]; then dict=("-dict=tests/fuzz/$name.dict"); fi
  echo "== $name, $seconds s"
  # shellcheck disable=SC2086 # the seed folders are words
  if ! "build-fuzz/$name" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 -print_final_stats=1 \
      "${dict[@]}" -artifact_prefix="build-fuzz/$name-" "build-fuzz/corpus/$name" $seeds; then
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "tools/fuzz.sh: found something: ${failed[*]} (see build-fuzz/*-crash-*)" >&2
  exit 1
fi
echo "tools/fuzz.sh: every target ran $seconds s clean: ${targets[*]}"
