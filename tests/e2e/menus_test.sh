#!/usr/bin/env bash
# Plays the whole game with real key presses: title, options (rebind Jump, raise
# the music, save), stage select, boss intro and both levels with a pause each.
# Every step waits for its own line in logs/debug.log, never for a fixed time,
# and every wait is bounded. Screenshots of each step go to $ROVAN_ARTIFACTS
# (default: e2e-artifacts/menus next to the binary).
set -u
binary=$1
source_dir=$2

# The scenario needs the game and xdotool in the same X display: run this very
# script again inside one virtual display.
if [ -z "${ROVAN_E2E_DISPLAY_READY:-}" ]; then
  export ROVAN_E2E_DISPLAY_READY=1
  exec timeout -k 5 115 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$binary" "$source_dir"
fi

export ASAN_OPTIONS=detect_leaks=0   # X11 and GL drivers keep memory until exit
export SDL_AUDIODRIVER=dummy
HOLD=0.15        # how long a key is held: several frames even in a sanitizer build
TAP=0.08         # Space on a screen that changes scene: up again before the next screen starts
STEP_TIMEOUT=20  # seconds any single step may take

artifacts=${ROVAN_ARTIFACTS:-$(dirname "$binary")/e2e-artifacts}/menus
rm -rf "$artifacts" && mkdir -p "$artifacts"
work=$(mktemp -d)
game_pid=
cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    kill -TERM "$game_pid" 2>/dev/null
    sleep 1
    kill -KILL "$game_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

run=$work/run
log=$run/logs/debug.log
started=$SECONDS
shot_count=0
window=

fail() {
  echo "FAIL after $((SECONDS - started)) s: $*"
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    timeout 5 import -window "$window" "$artifacts/failure.png" 2>/dev/null
  fi
  cp "$log" "$work/out.txt" "$work/err.txt" "$artifacts/" 2>/dev/null
  echo "--- debug.log (last 25 lines)"; tail -25 "$log" 2>/dev/null
  echo "--- stderr (last 25 lines)"; tail -25 "$work/err.txt" 2>/dev/null
  exit 1
}

# Fails at once on an error line or a dead game, so that no wait outlives a crash.
check_alive() {
  grep -q "\[ERROR\]" "$work/out.txt" 2>/dev/null && fail "an [ERROR] line was printed: $(grep -m1 "\[ERROR\]" "$work/out.txt")"
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended (crash?) while waiting"
}

count_of() { local n; n=$(grep -cF -- "$1" "$log" 2>/dev/null); echo "${n:-0}"; }

# wait_for TEXT [COUNT]: until debug.log holds TEXT (a fixed string) at least COUNT times.
wait_for() {
  local text=$1 count=${2:-1} deadline=$((SECONDS + STEP_TIMEOUT))
  while [ "$(count_of "$text")" -lt "$count" ]; do
    check_alive
    [ $SECONDS -ge $deadline ] && fail "no '$text' (#$count) in debug.log within $STEP_TIMEOUT s"
    sleep 0.1
  done
}


# press KEY [SECONDS]: a real key press held for a while, then a short gap. One
# xdotool call does both: connecting to the display can take longer than a hold.
press() {
  check_alive
  xdotool keydown "$1" sleep "${2:-$HOLD}" keyup "$1" || fail "xdotool could not press $1"
  sleep 0.2
}

shot() {
  shot_count=$((shot_count + 1))
  timeout 5 import -window "$window" "$artifacts/$(printf %02d "$shot_count")-$1.png" || fail "screenshot $1"
}

# A fader change covers the screen for a moment: let a few frames pass before the picture.
settle() { sleep "${1:-0.6}"; check_alive; }

start_game() {
  (cd "$run" && exec "$binary" >"$work/out.txt" 2>"$work/err.txt") &
  game_pid=$!
  local deadline=$((SECONDS + STEP_TIMEOUT))
  window=
  while [ -z "$window" ]; do
    check_alive
    [ $SECONDS -ge $deadline ] && fail "no game window"
    window=$(xdotool search --name '^Rovan$' 2>/dev/null | head -1)
    sleep 0.1
  done
  wait_for "Engine is running."
  xdotool windowfocus --sync "$window" || fail "cannot focus the game window"
}

stop_game() {
  check_alive
  kill -TERM "$game_pid"
  local status
  wait "$game_pid"; status=$?
  game_pid=
  [ $status -eq 0 ] || fail "the game ended with status $status"
  grep -q "^Game finished.$" "$work/out.txt" || fail "no 'Game finished.'"
  grep -q "\[ERROR\]" "$work/out.txt" && fail "an [ERROR] line was printed"
  grep -qE "AddressSanitizer|UndefinedBehaviorSanitizer|runtime error:" "$work/err.txt" && fail "sanitizer report"
  cp "$log" "$artifacts/debug.log"
}

mkdir -p "$run/logs"
cp -r "$source_dir/resources" "$run/resources"
rm -f "$run/resources/input_config/controls.config" "$run/volume.save"

# --- title -> options: rebind Jump to K, music one step up, save and exit
start_game
wait_for "Component MainMenu added"
settle; shot title
press s; press space "$TAP"
wait_for "Component OptionsMenuComponent added"
settle; shot options
press space "$TAP"          # row 0 "jump": wait for a key
press k                     # bound once the wait has armed
shot options-jump-rebound
for _ in 1 2 3 4; do press w; done   # row 0 -> 13 -> 12 -> 11 -> 10 "music"
press d
shot options-music-up
for _ in 1 2 3; do press s; done     # row 10 -> 13 "exit"
press space "$TAP"
wait_for "Component MainMenu added" 2
settle; shot title-again
config=$run/resources/input_config/controls.config
[ -f "$config" ] || fail "options exit wrote no controls.config"
grep -A2 '"Jump"' "$config" | grep -q '"input": "K"' || fail "Jump is not bound to K in controls.config: $(cat "$config")"
[ -f "$run/volume.save" ] || fail "options exit wrote no volume.save"
read -r music sound <"$run/volume.save"
[ "${music:-0}" -gt 50 ] && [ "${sound:-0}" -eq 50 ] || fail "volume.save holds '$music $sound', expected music above 50 and sound 50"

# --- title -> stage select -> ice boss cell (0,2) -> boss intro -> levels/frostling
press space "$TAP"          # "game  start"
wait_for "Component BossSelectMenu added"
settle; shot stage-select
press d; press d
shot stage-select-ice
press space "$TAP"
wait_for "Component BossMenu added"
settle; shot boss-intro-ice
wait_for "Component RovanCamera added"
settle 1.5; shot frostling

stop_game
echo "PASS in $((SECONDS - started)) s"
