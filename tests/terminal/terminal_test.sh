#!/usr/bin/env bash
# Runs the program in a real terminal, kitty or xterm on a private virtual X
# display driven by xdotool or a private tmux server, types the keys of steps.txt
# and checks after every step that the screen read back from the terminal
# is the screen the headless runner shows for the same keys; the clock,
# which runs live in the terminal, is masked on both sides.
# xterm, which has no keyboard protocol, gets the legacy keys of the tmux
# column, and its answer to the version query lets frame lines be drawn
# with REP, so it checks that path too.
# With VRD_TERMINAL_LOCALE=C, xterm and the program run in the C locale,
# where xterm reads no UTF-8: the frame lines must come from the DEC
# line-drawing set, which xterm's print shows as the set's letters.
# Usage: terminal_test.sh kitty|xterm|tmux EXE. Exit status 77 (skipped) only when
# the terminal cannot be started on this machine at all.
set -euo pipefail
export LC_ALL=C.UTF-8
locale=${VRD_TERMINAL_LOCALE:-}
mode=$1
exe=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
# Generous waits, polled: a loaded CI machine renders slowly in software.
start_timeout=${VRD_TERMINAL_START_TIMEOUT:-40}
step_timeout=${VRD_TERMINAL_STEP_TIMEOUT:-20}

work=$(mktemp -d)
pids=()
descendants() {
  local child
  for child in $(pgrep -P "$1"); do
    echo "$child"
    descendants "$child"
  done
}
alive() {
  local pid
  for pid; do kill -0 "$pid" 2>/dev/null && return 0; done
  return 1
}
# kitty leaves a helper process and the program in process groups of their
# own: everything started is ended, and waited for, before the test ends.
cleanup() {
  local status=$?
  set +e
  local all=() pid tries
  if [ "$mode" = tmux ]; then
    all+=($(tmux -S "$work/tmux.sock" list-panes -a -F '#{pane_pid}' 2>/dev/null))
    tmux -S "$work/tmux.sock" kill-server 2>/dev/null
  fi
  for pid in "${pids[@]}"; do all+=("$pid" $(descendants "$pid")); done
  [ ${#all[@]} -gt 0 ] && kill "${all[@]}" 2>/dev/null
  for ((tries = 0; tries < 50; tries++)); do
    alive "${all[@]}" || break
    sleep 0.1
  done
  [ ${#all[@]} -gt 0 ] && kill -KILL "${all[@]}" 2>/dev/null
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
now() { date +%s; }

# The clock shows the live time in the terminal and the fixed --clock time
# headless; its colon blinks.
normalize() {
  head -n 25 | sed -E 's/\[ [0-9]{2}\/[0-9]{2}\/[0-9]{4} [0-9]{2}[: ][0-9]{2} \]/[ clock ]/; s/[[:space:]]+$//'
}

# The steps: headless words, kitty keys, tmux keys, Shift-held legend.
trim() { sed -E 's/^[[:space:]]+//; s/[[:space:]]+$//' <<<"$1"; }
heads=() kittys=() tmuxs=() legends=()
while IFS='|' read -r h k t l; do
  [[ "$h" =~ ^[[:space:]]*(#|$) ]] && continue
  heads+=("$(trim "$h")") kittys+=("$(trim "$k")") tmuxs+=("$(trim "$t")") legends+=("$(trim "$l")")
done < "$here/steps.txt"
steps=${#heads[@]}

# The expected screens: one headless run with a snapshot after every step.
mkdir "$work/headless" "$work/run" "$work/expect"
for ((i = 0; i < steps; i++)); do
  [ "${heads[i]}" != - ] && printf '%s\n' "${heads[i]}"
  echo snap
done > "$work/headless/keys.txt"
(cd "$work/headless" && "$exe" --keys keys.txt --screen screen.txt --clock "2001-05-22 12:00:00") ||
  fail "the headless run ended with status $?"
awk -v dir="$work/expect" '/^=== snap [0-9]+ ===$/ { n = $3; next } /^=== final ===$/ { n = "" } n != "" { print > (dir "/" n) }' \
  "$work/headless/screen.txt"
for ((i = 1; i <= steps; i++)); do
  [ -f "$work/expect/$i" ] || fail "the headless run wrote no snapshot $i"
  normalize < "$work/expect/$i" > "$work/expect/$i.n"
  if [ -n "$locale" ]; then
    sed -i 'y/│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌↑↓▲▼/xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl^v^v/' "$work/expect/$i.n"
  fi
  legend=${legends[i - 1]}
  [ "$legend" != - ] && { head -n 24 "$work/expect/$i.n"; printf '%s\n' "$legend"; } > "$work/expect/$i.tmp" &&
    mv "$work/expect/$i.tmp" "$work/expect/$i.n"
done

# A private display for the X terminals.
start_display() {
  command -v Xvfb >/dev/null || skip "no Xvfb"
  command -v xdotool >/dev/null || fail "no xdotool, though $mode and Xvfb are installed"
  # Xvfb picks a free display itself, so parallel tests never share one.
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x900x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  deadline=$(($(now) + start_timeout))
  until [ -s "$work/display" ]; do
    kill -0 "${pids[0]}" 2>/dev/null || skip "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
    [ "$(now)" -lt "$deadline" ] || skip "Xvfb gave no display within ${start_timeout}s"
    sleep 0.1
  done
  export DISPLAY=:$(head -1 "$work/display") LIBGL_ALWAYS_SOFTWARE=1
}

# tmux's key names as xdotool's, for xterm.
xdotool_keys() {
  local out=() k
  for k in $1; do
    case $k in
    Enter) k=Return ;;
    KPEnter) k=KP_Enter ;;
    KP.) k=KP_Decimal ;;
    KP[0-9]) k=KP_${k#KP} ;;
    M-*) k=alt+${k#M-} ;;
    S-*) k=shift+${k#S-} ;;
    C-*) k=ctrl+${k#C-} ;;
    esac
    out+=("$k")
  done
  echo "key ${out[*]}"
}

case $mode in
kitty)
  command -v kitty >/dev/null || skip "no kitty"
  start_display
  kitty --config NONE -o allow_remote_control=yes --listen-on "unix:$work/kitty.sock" \
    -o initial_window_width=80c -o initial_window_height=25c --directory "$work/run" \
    "$exe" >"$work/kitty.log" 2>&1 &
  pids+=($!)
  screen() { kitty @ --to "unix:$work/kitty.sock" get-text 2>/dev/null; }
  started() { kill -0 "${pids[1]}" 2>/dev/null || skip "kitty did not start: $(tail -3 "$work/kitty.log")"; }
  ;;
xterm)
  command -v xterm >/dev/null || skip "no xterm"
  start_display
  # xterm shows its screen only by printing it: F20, which the program
  # never sees, appends the screen to a file.
  xterm=(xterm -u8)
  [ -n "$locale" ] && xterm=(env LANG="$locale" LC_ALL="$locale" xterm)
  (cd "$work/run" && exec "${xterm[@]}" -geometry 80x25 \
    -xrm "XTerm*printerCommand: cat >> $work/printed" -xrm 'XTerm*printAttributes: 0' \
    -xrm 'XTerm*VT100.translations: #override <Key>F20: print()' -e "$exe") >"$work/xterm.log" 2>&1 &
  pids+=($!)
  # The keyboard goes to the window under the pointer, once it is there.
  focused=0
  screen() {
    local before w
    if [ $focused = 0 ]; then
      w=$(xdotool search --onlyvisible --class xterm 2>/dev/null | head -1)
      [ -n "$w" ] || return 1
      xdotool windowfocus --sync "$w" 2>/dev/null || true
      xdotool mousemove --window "$w" 100 100
      focused=1
    fi
    before=$(stat -c %s "$work/printed" 2>/dev/null || echo 0)
    xdotool key F20 2>/dev/null || return 1
    for ((tries = 0; tries < 50; tries++)); do
      [ "$(stat -c %s "$work/printed" 2>/dev/null || echo 0)" -gt "$before" ] && break
      sleep 0.05
    done
    sleep 0.1
    tail -c +$((before + 1)) "$work/printed"
  }
  started() { kill -0 "${pids[1]}" 2>/dev/null || skip "xterm did not start: $(tail -3 "$work/xterm.log")"; }
  ;;
tmux)
  command -v tmux >/dev/null || skip "no tmux"
  tmux -S "$work/tmux.sock" -f /dev/null new-session -d -x 80 -y 25 -c "$work/run" "$exe" ||
    skip "tmux did not start"
  screen() { tmux -S "$work/tmux.sock" capture-pane -p 2>/dev/null; }
  started() { :; }
  send() { tmux -S "$work/tmux.sock" send-keys $1; }
  keys=("${tmuxs[@]}")
  ;;
*) fail "unknown terminal $mode" ;;
esac

# The title screen first: the terminal has started and the program draws.
deadline=$(($(now) + start_timeout))
until screen | grep -q "QM-"; do
  started
  [ "$(now)" -lt "$deadline" ] || { screen || true; fail "no title screen within ${start_timeout}s"; }
  sleep 0.2
done

if [ "$mode" = kitty ] || [ "$mode" = xterm ]; then
  # The terminal's window, which has drawn by now. No window manager: the
  # pointer over the window gives it the keyboard.
  win=$(xdotool search --onlyvisible --class "$mode" | head -1)
  [ -n "$win" ] || fail "no $mode window on the display"
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool mousemove --window "$win" 100 100
  # The keypad sends digits only with NumLock on.
  xdotool key Num_Lock
  send() { xdotool $1; }
  keys=("${kittys[@]}")
  if [ "$mode" = xterm ]; then
    keys=()
    for k in "${tmuxs[@]}"; do
      if [ "$k" = - ]; then keys+=(-); else keys+=("$(xdotool_keys "$k")"); fi
    done
  fi
fi

# kitty reads back a tab the program wrote over blank cells as one tab for
# the tab's cell and the blanks after it that are still blank, so a tab
# stands for one or more blanks of the headless line.
line_matches() {
  local got=$1 want=$2 re="" ch i
  [[ $got == *$'\t'* ]] || { [ "$got" = "$want" ]; return; }
  for ((i = 0; i < ${#got}; i++)); do
    ch=${got:i:1}
    case $ch in
    $'\t') re+=' +' ;;
    [[:alnum:]' ']) re+=$ch ;;
    '\' | '[' | '^') re+="\\$ch" ;;
    [[:punct:]]) re+="[$ch]" ;;
    *) re+=$ch ;;
    esac
  done
  [[ $want =~ ^${re}$ ]]
}
screens_match() {
  local -a want got
  local i
  mapfile -t want < "$1"
  mapfile -t got < "$2"
  [ ${#want[@]} -eq ${#got[@]} ] || return 1
  for ((i = 0; i < ${#want[@]}; i++)); do
    line_matches "${got[i]}" "${want[i]}" || return 1
  done
}

wait_for() {
  local want=$1 what=$2 deadline=$(($(now) + step_timeout))
  while true; do
    screen > "$work/raw" || true; normalize < "$work/raw" > "$work/got"
    screens_match "$want" "$work/got" && return 0
    [ "$(now)" -lt "$deadline" ] || break
    sleep 0.2
  done
  echo "--- $mode screen differs from the headless one after: $what"
  diff "$want" "$work/got" || true
  [ -n "${VRD_TERMINAL_RAW:-}" ] && cat -A "$work/raw"
  fail "$mode screen after step \"$what\""
}

taken=0
for ((i = 0; i < steps; i++)); do
  [ "${keys[i]}" = - ] && continue
  send "${keys[i]}"
  wait_for "$work/expect/$((i + 1)).n" "${keys[i]}"
  taken=$((taken + 1))
done
echo "$mode: $taken steps, each screen equal to the headless one"
