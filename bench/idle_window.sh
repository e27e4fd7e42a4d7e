#!/usr/bin/env bash
# The window at rest: how much of a core the game takes while nothing moves. Starts a virtual X
# display, opens the game in it with a fresh data folder, taps its way to a screen, leaves it
# alone until it rests, and reads the process's CPU time from /proc over the seconds given.
#
#   bench/idle_window.sh [map|popup|countdown|countdown-popup] [SECONDS]
#
#   map              the map, lives full
#   popup            the level popup of level 1 open over the map
#   countdown        the map with 3 of 5 lives: the countdown changes once a second
#   countdown-popup  the level popup over that map
#
# Needs xvfb and xdotool (tools/install-deps.sh). Prints one line: the share of one core.
set -euo pipefail
cd "$(dirname "$0")/.."
screen="${1:-map}"
seconds="${2:-10}"
game="build/plumvale"
display=":${PLUMVALE_IDLE_DISPLAY:-93}"
work="$(mktemp -d)"
cleanup()
{
  if [ -n "${game_pid:-}" ]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  if [ -n "${x_pid:-}" ]; then kill "$x_pid" 2>/dev/null || true; wait "$x_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
x_pid=$!
sleep 1

data="$work/data"
mkdir -p "$data"
case "$screen" in
  countdown | countdown-popup)
    # Three lives with ten minutes to the next, as of now.
    now="$(date '+%m/%d/%Y %H:%M:%S')"
    cat >"$data/settings.json" <<EOF
{"string_life": {"type": "int", "value": 3},
 "string_timer": {"type": "float", "value": 600.0},
 "string_exit_date_time": {"type": "string", "value": "$now"}}
EOF
    ;;
esac

DISPLAY="$display" "$game" --data-dir "$data" >"$work/log" 2>&1 &
game_pid=$!
sleep 2
window="$(DISPLAY="$display" xdotool search --pid "$game_pid" | head -1)"
tap() { DISPLAY="$display" xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 2.5; }
tap 270 480 # the start screen: on to the map
case "$screen" in
  popup | countdown-popup) tap 270 480 ;; # level 1, in the middle of the map
esac
# Endless animations (the player marker's bob) hold still 5 s after the last input.
sleep 7

ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
before="$(ticks)"
sleep "$seconds"
after="$(ticks)"
hz="$(getconf CLK_TCK)"
awk -v t="$((after - before))" -v s="$seconds" -v hz="$hz" -v what="$screen" \
  'BEGIN { printf "%s: %.1f%% of a core over %d s\n", what, 100 * t / (s * hz), s }'
