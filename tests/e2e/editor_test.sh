#!/usr/bin/env bash
# The terrain editor launcher on the ice stage, driven with the real mouse and
# keyboard in a virtual X display: two left clicks draw a box, a right click
# cuts its top side, left Shift + Space saves, and the export must hold that
# box as terrain without its top. Every step waits for what the editor logs or
# shows (the red first-corner mark), never for a fixed time, and every wait is
# bounded. Screenshots go to $ROVAN_ARTIFACTS/editor/ (default: e2e-artifacts/
# next to the binary).
set -u
binary=$1
source_dir=$2
editor=$(dirname "$binary")/rovan_editor

if [ -z "${ROVAN_E2E_DISPLAY_READY:-}" ]; then
  export ROVAN_E2E_DISPLAY_READY=1
  exec timeout -k 5 200 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$binary" "$source_dir"
fi

export ASAN_OPTIONS=detect_leaks=0   # X11 and GL drivers keep memory until exit
export SDL_AUDIODRIVER=dummy
STEP_TIMEOUT=40  # seconds any single step may take on a loaded machine

artifacts=${ROVAN_ARTIFACTS:-$(dirname "$binary")/e2e-artifacts}/editor
rm -rf "$artifacts" && mkdir -p "$artifacts"
work=$(mktemp -d)
run=$work/run
log=$run/logs/debug.log
out=$work/out.txt
pid=
window=
started=$SECONDS

cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null
    sleep 1
    kill -KILL "$pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL after $((SECONDS - started)) s: $*"
  [ -n "$window" ] && timeout 5 import -window "$window" "$artifacts/failure.png" 2>/dev/null
  cp "$log" "$out" "$work/err.txt" "$artifacts/" 2>/dev/null
  echo "--- stdout (last 25 lines)"; tail -25 "$out" 2>/dev/null
  echo "--- stderr (last 25 lines)"; tail -25 "$work/err.txt" 2>/dev/null
  exit 1
}

check_alive() {
  grep -q "\[ERROR\]" "$out" 2>/dev/null && fail "an [ERROR] line was printed: $(grep -m1 "\[ERROR\]" "$out")"
  kill -0 "$pid" 2>/dev/null || fail "the editor ended (crash?) while waiting"
}

# wait_until WHAT COMMAND...: polls COMMAND until it succeeds, for at most STEP_TIMEOUT s.
wait_until() {
  local what=$1 deadline=$((SECONDS + STEP_TIMEOUT))
  shift
  until "$@"; do
    check_alive
    [ $SECONDS -ge $deadline ] && fail "no $what within $STEP_TIMEOUT s"
    sleep 0.1
  done
}

in_file() { grep -qF -- "$2" "$1" 2>/dev/null; }
# is_red X Y: the editor shows its red first-corner mark at window pixel (X, Y).
is_red() {
  local colour
  colour=$(timeout 10 import -window "$window" png:- 2>/dev/null | convert png:- -format "%[pixel:p{$1,$2}]" info: 2>/dev/null)
  [ "$colour" = "red" ] || [ "$colour" = "srgb(255,0,0)" ]
}
not_red() { ! is_red "$@"; }

# press_button BUTTON X Y WHAT COMMAND...: holds BUTTON down at (X, Y) until
# COMMAND holds, then lets go. Holding it means the down event reaches a frame
# on its own, however slow the frames come.
press_button() {
  local button=$1 x=$2 y=$3 what=$4
  shift 4
  check_alive
  xdotool mousemove --window "$window" "$x" "$y" || fail "xdotool could not move the mouse"
  xdotool mousedown "$button" || fail "xdotool could not press button $button"
  wait_until "$what" "$@"
  xdotool mouseup "$button" || fail "xdotool could not release button $button"
}

shot() { timeout 10 import -window "$window" "$artifacts/$1.png" || fail "screenshot $1"; }

# A working folder of its own: resources/ holds links to the shipped folders, so
# the export lands here and not in the repository.
mkdir -p "$run/logs" "$run/resources"
for entry in "$source_dir"/resources/*; do ln -s "$entry" "$run/resources/"; done

(cd "$run" && exec "$editor" levels/frostling >"$out" 2>"$work/err.txt") &
pid=$!
deadline=$((SECONDS + STEP_TIMEOUT))
while [ -z "$window" ]; do
  check_alive
  [ $SECONDS -ge $deadline ] && fail "no editor window"
  window=$(xdotool search --name '^Rovan editor$' 2>/dev/null | head -1)
  sleep 0.1
done
wait_until "'Engine is running.'" in_file "$log" "Engine is running."
wait_until "'Asignando callback'" in_file "$log" "Asignando callback"
xdotool windowfocus --sync "$window" || fail "cannot focus the editor window"
shot start

# The camera starts over the hero at (-14688, -716) with zoom 1 in an 800 by 600
# window: window pixel (x, y) is world point (x - 15088, y - 1016). The box goes
# into open sky.
press_button 1 450 100 "first-corner mark" is_red 450 100
shot first-corner
press_button 1 600 200 "box (the mark gone)" not_red 450 100
# World box (-14638, -916) to (-14488, -816): a click just under the middle of its top edge.
press_button 3 525 106 "'Disabled Top triangle'" in_file "$out" "Disabled Top triangle"
grep -q "Disabled \(Left\|Right\|Bottom\)" "$out" && fail "a side other than the top was cut"

check_alive
xdotool keydown Shift_L keydown space || fail "xdotool could not press Shift + Space"
wait_until "'Entities saved to entities.json'" in_file "$log" "Entities saved to entities.json"
xdotool keyup space keyup Shift_L || fail "xdotool could not release Shift + Space"
shot saved

kill -TERM "$pid"
wait "$pid"; status=$?
pid=
[ $status -eq 0 ] || fail "the editor ended with status $status"
grep -q "^Editor finished.$" "$out" || fail "no 'Editor finished.'"
grep -qE "AddressSanitizer|UndefinedBehaviorSanitizer|runtime error:" "$work/err.txt" && fail "sanitizer report"

export_file=$run/resources/entities.json
[ -f "$export_file" ] || fail "no resources/entities.json was written"
cp "$export_file" "$artifacts/"
python3 - "$export_file" <<'PY' || fail "the export is not the drawn box: $(cat "$export_file")"
import json, sys
boxes = json.load(open(sys.argv[1]))
assert isinstance(boxes, list) and len(boxes) == 1, boxes
c = boxes[0]["components"]
assert list(c) == ["Transform", "Collider", "Rigidbody"], list(c)
t, col, body = c["Transform"], c["Collider"], c["Rigidbody"]
near = lambda a, b: abs(a - b) < 0.01
assert near(t["posX"], -14638) and near(t["posY"], -916), t
assert near(t["sizeX"], 150) and near(t["sizeY"], 100), t
assert t["anchor"] == "TOP_LEFT", t
assert col["tag"] == "Terrain", col
assert (col["checkTop"], col["checkLeft"], col["checkRight"], col["checkBottom"]) == (False, True, True, True), col
assert body["kinematic"] is True and near(body["mass"], 100), body
PY
echo "PASS after $((SECONDS - started)) s"
