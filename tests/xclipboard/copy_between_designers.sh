#!/usr/bin/env bash
# One kivo-designer copies the sample's title band (with its title text inside) and a
# second one, running at the same time, pastes it onto its own copy of the sample and saves
# it with Ctrl+S. The clipboard travels between the two processes through a real X server
# (Xvfb, started here) with a window manager, and both are driven with keys as a user
# drives them.
#   copy_between_designers.sh PROGRAM CHECKER SAMPLE WORKDIR
set -u
program=$1 checker=$2 sample=$3 work=$4
for tool in Xvfb openbox xdotool wmctrl; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A display of its own: Xvfb picks a free number and tells it.
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

# The select commands get keys of their own in each process's settings, so that a band
# can be selected from the keyboard: Ctrl+Shift+P the current page, Ctrl+Shift+F its
# first child (the title band).
settings() {
  mkdir -p "$1/kivo"
  printf '[ShortCuts]\nKivo@Select Current Page=%d\nKivo@Select First Child=%d\n' \
    $((0x6000 + 0x50)) $((0x6000 + 0x46)) >"$1/kivo/kivo.ini"
}
settings "$work/config-a"
settings "$work/config-b"
cp "$sample" "$work/a.kvp"
cp "$sample" "$work/b.kvp"

# The window of a process, once it shows; activated, so that keys go to it.
window_of() {
  local wid=""
  for _ in $(seq 150); do
    wid=$(xdotool search --all --onlyvisible --pid "$1" --name Kivo 2>/dev/null | head -n1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window of process $1"
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid"
  sleep 0.5
  echo "$wid"
}
keys() {
  local wid=$1
  shift
  for k in "$@"; do
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1
    xdotool key --clearmodifiers "$k"
    sleep 0.3
  done
}

# A: select the title band, give the page designer the focus (F11 from the property
# panel, where selecting put it), copy. It stays open: it owns the clipboard.
XDG_CONFIG_HOME="$work/config-a" "$program" "$work/a.kvp" >"$work/a.log" 2>&1 &
pid_a=$!
pids+=($pid_a)
wid_a=$(window_of $pid_a) || exit 1
keys "$wid_a" ctrl+shift+p ctrl+shift+f F11 ctrl+c

# B: select its page, focus the designer, paste, save, and close.
XDG_CONFIG_HOME="$work/config-b" "$program" "$work/b.kvp" >"$work/b.log" 2>&1 &
pid_b=$!
pids+=($pid_b)
wid_b=$(window_of $pid_b) || exit 1
keys "$wid_b" ctrl+shift+p F11 ctrl+v
# The paste asks the first process for the data; it is saved once it has come.
sleep 1
keys "$wid_b" ctrl+s
sleep 1
wmctrl -i -c "$wid_b"
for _ in $(seq 100); do kill -0 $pid_b 2>/dev/null || break; sleep 0.1; done
kill -0 $pid_b 2>/dev/null && fail "the second designer did not close: $(wmctrl -l)"
wait $pid_b || fail "the second designer ended with status $?: $(cat "$work/b.log")"
wmctrl -i -c "$wid_a"
for _ in $(seq 100); do kill -0 $pid_a 2>/dev/null || break; sleep 0.1; done

cmp -s "$sample" "$work/a.kvp" || fail "the copying designer changed its file"
QT_QPA_PLATFORM=offscreen "$checker" "$work/b.kvp" || fail "the pasted band is not in the saved project"
echo "PASS"
