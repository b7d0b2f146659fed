#!/usr/bin/env bash
# A window run (under Xvfb) records its real frame times; a headless replay of it plays them
# and traces the same game: every line but the ones naming the recording, and the lines the
# window and the audio device write about the machine itself (vsync, no sound card).
#
#   window_replay_test.sh BINARY SCRIPT     exit 0 pass, 1 fail, 77 skipped (no xvfb-run)
set -euo pipefail
bin=$1
script=$2
if ! command -v xvfb-run >/dev/null; then
  echo "SKIPPED: xvfb-run is missing (Debian's xvfb package); no window to record from"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/ironshift-window-replay.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The GL driver's threads trip the leak checker's stop-the-world at exit; its other checks stay.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# Display numbers from 500 up, clear of the window tests' own Xvfb (90 to 400); a server that
# another test started on the same number at the same moment is tried again.
for attempt in 1 2 3; do
  rm -rf "$work/data"
  status=0
  xvfb-run -a -n $((500 + RANDOM % 200)) "$bin" --scene gameplay --level 3 --character 1 --frames 600 --input-script "$script" \
    --data-dir "$work/data" --record "$work/window.jsonl" --trace "$work/recorded.jsonl" >"$work/window.log" 2>&1 || status=$?
  grep -q "Xvfb failed to start" "$work/window.log" || break
done
[ "$status" -eq 0 ] || { echo "FAIL: the window run exits $status:"; cat "$work/window.log"; exit 1; }
"$bin" --headless --replay "$work/window.jsonl" --data-dir "$work/elsewhere" --trace "$work/replayed.jsonl" >"$work/replay.log" 2>&1 ||
  { echo "FAIL: the replay exits $?:"; cat "$work/replay.log"; exit 1; }

# Real frame times vary from frame to frame: many "dt" lines, not the headless one.
dts=$(grep -c '"dt"' "$work/window.jsonl")
[ "$dts" -gt 10 ] || { echo "FAIL: only $dts frame-time lines in a window recording"; exit 1; }

game_lines() { grep -v -e '"kind":"recording"' -e '"tag":"window"' -e '"tag":"audio"' "$1"; }
if ! diff <(game_lines "$work/recorded.jsonl") <(game_lines "$work/replayed.jsonl") >"$work/diff.txt"; then
  echo "FAIL: the replay's trace differs from the window run's:"
  head -20 "$work/diff.txt"
  exit 1
fi
lines=$(game_lines "$work/recorded.jsonl" | wc -l)
[ "$lines" -gt 100 ] || { echo "FAIL: only $lines trace lines: the level did not play"; exit 1; }
echo "ok: $dts frame-time changes, $lines trace lines the same"
