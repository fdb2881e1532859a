#!/usr/bin/env bash
# Plays the whole game with real key presses in a virtual X display: title,
# options (rebind Jump to K, music up, save and exit), stage select, boss intro
# and the ice level; then a second start of the game (the saved binding still
# holds) through the fire boss's cell to the fire level. In each level the hero
# lands, jumps with K, walks into a wall, pauses and resumes.
# Every step waits for its own line in logs/debug.log, never for a fixed time,
# and every wait is bounded. Screenshots of the steps go to $ROVAN_ARTIFACTS
# (default: e2e-artifacts/ next to the binary), in the folder menus/.
set -u
binary=$1
source_dir=$2

# The game and xdotool must share one X display: run this script again inside it.
if [ -z "${ROVAN_E2E_DISPLAY_READY:-}" ]; then
  export ROVAN_E2E_DISPLAY_READY=1
  exec timeout -k 5 115 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$binary" "$source_dir"
fi

export ASAN_OPTIONS=detect_leaks=0   # X11 and GL drivers keep memory until exit
export SDL_AUDIODRIVER=dummy
# A busy machine can stall a sanitizer build for a tenth of a second: a press
# shorter than that may fall between two frames and never be seen.
HOLD=0.3
STEP_TIMEOUT=20  # seconds any single step may take

artifacts=${ROVAN_ARTIFACTS:-$(dirname "$binary")/e2e-artifacts}/menus
rm -rf "$artifacts" && mkdir -p "$artifacts"
work=$(mktemp -d)
run=$work/run
log=$run/logs/debug.log
game_pid=
window=
shot_count=0
started=$SECONDS

cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    kill -TERM "$game_pid" 2>/dev/null
    sleep 1
    kill -KILL "$game_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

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
  if grep -q "\[ERROR\]" "$work/out.txt" 2>/dev/null; then
    fail "an [ERROR] line was printed: $(grep -m1 "\[ERROR\]" "$work/out.txt")"
  fi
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

# press KEY [SECONDS]: a real key press, held, then a short gap. One xdotool call
# does both ends: connecting to the display can take longer than the hold.
press() {
  check_alive
  xdotool keydown "$1" sleep "${2:-$HOLD}" keyup "$1" || fail "xdotool could not press $1"
  sleep 0.2
}

# hold_until KEY TEXT COUNT: holds KEY down until debug.log holds TEXT COUNT
# times, a few frames more, then lets go. For keys that change the screen: the
# screen that follows starts with the key still down, which every menu reads
# in a defined way, instead of a race between the fader and the key's release.
hold_until() {
  check_alive
  xdotool keydown "$1" || fail "xdotool could not press $1"
  wait_for "$2" "$3"
  sleep 0.3
  xdotool keyup "$1" || fail "xdotool could not release $1"
  sleep 0.2
}

# press_until KEY TEXT TRIES [SECONDS]: presses KEY until debug.log gains a TEXT
# line, for actions the game may refuse for a moment (the hero's spawn animation).
press_until() {
  local key=$1 text=$2 tries=$3 hold=${4:-$HOLD} before deadline
  before=$(count_of "$text")
  for _ in $(seq 1 "$tries"); do
    press "$key" "$hold"
    deadline=$((SECONDS + 2))
    while [ $SECONDS -lt $deadline ]; do
      [ "$(count_of "$text")" -gt "$before" ] && return 0
      check_alive
      sleep 0.1
    done
  done
  fail "pressing $key $tries times gave no new '$text' line"
}

settle() { sleep "$1"; check_alive; }

shot() {
  shot_count=$((shot_count + 1))
  timeout 5 import -window "$window" "$artifacts/$(printf %02d "$shot_count")-$1.png" || fail "screenshot $1"
}

start_game() {
  : >"$log"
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
  wait_for "Component MainMenu added"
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
  cp "$log" "$artifacts/debug-$1.log"
}

# play_level SCENE TAG: the level has loaded; the hero lands, jumps with the
# rebound key, walks left into the wall behind its start, pauses (the level
# stays frozen: K does nothing), resumes and jumps again.
play_level() {
  local scene=$1 tag=$2 jumps
  wait_for "Component RovanController added"
  wait_for "- - - - - ROVAN COLISION- - - - - "        # landed after spawning
  settle 0.5; shot "$tag"
  press_until k "Jumping" 5
  wait_for "- - - - - ROVAN COLISION- - - - - " 2      # down again
  press_until Left "[?] Tocando pared con raycast" 3 1.2
  shot "$tag-moved"
  press_until Escape "Pausa: $scene" 3
  settle 0.3; shot "$tag-paused"
  jumps=$(count_of "Jumping")
  press k; settle 0.5
  [ "$(count_of "Jumping")" -eq "$jumps" ] || fail "the hero jumped while $scene was paused"
  press Escape
  press_until k "Jumping" 3                          # only a running level jumps
  settle 0.3; shot "$tag-resumed"
}

mkdir -p "$run/logs"
cp -r "$source_dir/resources" "$run/resources"
rm -f "$run/resources/input_config/controls.config" "$run/volume.save"
config=$run/resources/input_config/controls.config

# --- first start: title -> options
start_game
settle 0.5; shot title
press s                                   # "option  mode"
shot title-options
hold_until space "Loading font: goldTitle" 1
# Space was still down as the options screen started: that never starts a key
# wait. A fresh Space on the first row ("jump") does; K is then bound.
settle 0.3; shot options
press space
shot options-waiting
press_until k "Bound action 'Jump' to key 'K'." 3
for _ in 1 2 3 4; do press w; done        # row 0 -> 13 -> 12 -> 11 -> 10 "music"
press d                                   # one or more steps up while held
shot options-changed
for _ in 1 2 3; do press s; done          # row 10 -> 13 "exit"
# Exit saves; the title that follows reads the held Space as "game  start".
hold_until space "Component BossSelectMenu added" 1
[ -f "$config" ] || fail "options exit wrote no controls.config"
grep -A2 '"Jump"' "$config" | grep -q '"input": "K"' || fail "Jump is not bound to K in controls.config: $(cat "$config")"
[ -f "$run/volume.save" ] || fail "options exit wrote no volume.save"
read -r music sound <"$run/volume.save"
if ! [ "${music:-0}" -gt 50 ] || ! [ "${sound:-0}" -eq 50 ]; then
  fail "volume.save holds '$music $sound', expected music above 50 and sound 50"
fi
[ "$(count_of "Component MainMenu added")" -eq 2 ] || fail "the title screen did not come back after options"

# --- stage select: ice boss cell (0,2) -> boss intro -> levels/frostling
settle 0.5; shot stage-select
press d; press d
shot stage-select-ice
hold_until space "Component BossMenu added" 1
settle 0.5; shot boss-intro-ice
play_level levels/frostling frostling
stop_game first

# --- second start: the binding saved before still holds; title -> stage select
# -> fire boss cell (1,3) -> boss intro -> levels/tuskar
start_game
hold_until space "Component BossSelectMenu added" 1
settle 0.5; shot stage-select-again
press d; press d; press d; press s        # (0,0) -> (0,3) -> (1,3)
shot stage-select-fire
hold_until space "Component BossMenu added" 1
settle 0.5; shot boss-intro-fire
play_level levels/tuskar tuskar
stop_game second

echo "PASS in $((SECONDS - started)) s"
