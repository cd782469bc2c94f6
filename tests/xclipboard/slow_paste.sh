#!/usr/bin/env bash
# A paste from another process whose components arrive slowly, under a real X server with
# a window manager, driven with keys as a user drives it. A second client
# (kivo_slow_clipboard_owner) holds the clipboard and hands the block over in small parts,
# each late.
#   slow_paste.sh CASE PROGRAM OWNER INFO SAMPLE WORKDIR
#   in-time   the parts come within the platform's wait: a Ctrl+S pressed while they are
#             coming waits for the paste, and saves every pasted component
#   too-slow  they do not: the paste is refused with a message, and the project saved after
#             it holds none of them (never a part)
set -u
case_name=$1 program=$2 owner=$3 info=$4 sample=$5 work=$6
for tool in Xvfb openbox xdotool wmctrl; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work="$work/$case_name"
rm -rf "$work" && mkdir -p "$work"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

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

copies=4000 part=65536
case $case_name in
in-time) stall=60 ;;   # 16 parts in about a second
too-slow) stall=500 ;; # 16 parts in eight seconds, past the platform's five
*) fail "unknown case $case_name" ;;
esac

# Ctrl+Shift+P selects the current page, so that the paste goes onto it.
mkdir -p "$work/config/kivo"
printf '[ShortCuts]\nKivo@Select Current Page=%d\n' $((0x6000 + 0x50)) >"$work/config/kivo/kivo.ini"
cp "$sample" "$work/b.kvp"
"$owner" "$sample" $copies $part $stall >"$work/owner.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q '^ready' "$work/owner.log" && break; sleep 0.1; done
grep -q '^ready' "$work/owner.log" || fail "the clipboard owner did not start: $(cat "$work/owner.log")"

XDG_CONFIG_HOME="$work/config" "$program" "$work/b.kvp" >"$work/b.log" 2>&1 &
pid=$!
pids+=($pid)
wid=""
for _ in $(seq 150); do
  wid=$(xdotool search --all --onlyvisible --pid $pid --name 'Kivo Designer - ' 2>/dev/null | head -n1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || fail "no designer window"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid"
sleep 0.5
key() { xdotool key --clearmodifiers "$1"; sleep 0.3; }
key ctrl+shift+p
key F11
key ctrl+v
# Saved while the parts are still coming.
key ctrl+s

page_count() { QT_QPA_PLATFORM=offscreen "$info" "$work/b.kvp" | awk '$1 == "page" && $2 == "CustomerList.ListPage" {print $3}'; }
original=$(QT_QPA_PLATFORM=offscreen "$info" "$sample" | awk '$1 == "page" && $2 == "CustomerList.ListPage" {print $3}')
[ -n "$original" ] || fail "cannot read the sample: $("$info" "$sample" 2>&1)"

if [ "$case_name" = in-time ]; then
  for _ in $(seq 100); do [ "$(page_count)" = $((original + copies)) ] && break; sleep 0.1; done
  [ "$(page_count)" = $((original + copies)) ] ||
    fail "the saved page holds $(page_count) components, wanted $((original + copies)): the save did not wait for the paste"
else
  # The refusal is a message box of the designer's own (titled "Kivo Designer" alone).
  box=""
  for _ in $(seq 150); do
    box=$(xdotool search --all --onlyvisible --pid $pid --name '^Kivo Designer$' 2>/dev/null | head -n1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "no message said that the paste was refused"
  xdotool windowactivate --sync "$box" >/dev/null 2>&1
  key Return
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1
  key ctrl+s
  sleep 1
  count=$(page_count)
  [ "$count" = "$original" ] || fail "the saved page holds $count components, wanted $original: a part was pasted"
fi
kill -0 $pid 2>/dev/null || fail "the designer ended: $(cat "$work/b.log")"
echo "PASS"
