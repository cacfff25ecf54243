#!/usr/bin/env bash
# Runs the program in a real kitty window on a virtual X display and checks
# the full keyboard: tapping Alt alone opens and closes the menu bar, and
# holding Shift shows the Shift legend. Not part of the tests (it needs
# kitty, Xvfb and xdotool: apt-get install kitty xvfb xdotool libgl1-mesa-dri).
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/default/vrd72m}
[ -x "$exe" ] || { echo "build the program first ($exe)"; exit 2; }
exe=$(realpath "$exe")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=:77 LIBGL_ALWAYS_SOFTWARE=1
Xvfb :77 -screen 0 1280x900x24 >/dev/null 2>&1 &
sleep 1
kitty --config NONE -o allow_remote_control=yes --listen-on "unix:$work/sock" \
  -o initial_window_width=80c -o initial_window_height=25c \
  sh -c "cd '$work' && '$exe'; sleep 5" >/dev/null 2>&1 &
sleep 4
win=$(xdotool search --class kitty | head -1)
xdotool windowactivate "$win" 2>/dev/null || true
xdotool mousemove --window "$win" 100 100
screen() { kitty @ --to "unix:$work/sock" get-text; }
fail() { echo "FAILED: $1"; screen; exit 1; }
pause() { sleep 0.5; }

xdotool key Return; pause
screen | sed -n 3p | grep -q "QM-612" || fail "list screen after the title"
xdotool keydown Alt_L keyup Alt_L; pause
screen | head -1 | grep -q "File" || fail "Alt alone opens the menu bar"
xdotool keydown Alt_L keyup Alt_L; pause
screen | head -1 | grep -q "File" && fail "Alt alone closes the menu bar"
xdotool type --delay 50 "146.52"; xdotool key Return Left; pause
xdotool keydown Shift_L; pause
screen | tail -1 | grep -q "^S+" || fail "holding Shift shows the Shift legend"
xdotool keyup Shift_L; pause
screen | tail -1 | grep -q "^S+" && fail "releasing Shift brings the legend back"
xdotool key F3; pause; xdotool key y; sleep 1
echo "kitty check passed"
