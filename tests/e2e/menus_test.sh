#!/usr/bin/env bash
# Plays the whole game with real key presses in a virtual X display: title,
# options (rebind Jump to K, music up, save and exit), stage select, boss intro
# and the ice level; then a second start of the game (the saved binding still
# holds) through the fire boss's cell to the fire level. In each level the hero
# lands, jumps with K, pauses (K then does nothing), resumes, jumps again and
# walks left into the wall behind its start; then it plays the level's first
# section, walking, firing and jumping, until the camera opens the second.
# Every step waits for what the game logs in logs/debug.log, never for a fixed
# time, and every wait is bounded: a key is held down until its effect shows,
# so a machine whose every core is busy only makes the run slower. Screenshots
# of the steps go to $ROVAN_ARTIFACTS (default: e2e-artifacts/ next to the
# binary), in the folder menus/.
set -u
binary=$1
source_dir=$2

# The game and xdotool must share one X display: run this script again inside it.
if [ -z "${ROVAN_E2E_DISPLAY_READY:-}" ]; then
  export ROVAN_E2E_DISPLAY_READY=1
  exec timeout -k 5 520 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$binary" "$source_dir"
fi

export ASAN_OPTIONS=detect_leaks=0   # X11 and GL drivers keep memory until exit
export SDL_AUDIODRIVER=dummy
STEP_TIMEOUT=60  # seconds any single wait may take (a sanitizer build with every core busy is slow to open its window)
TRY_TIMEOUT=5    # seconds a key is held for one try
TRIES=4          # tries of a key before the step fails
SECTION_TIMEOUT=120  # seconds the hero may take over a level's first section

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
    for _ in $(seq 1 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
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
    sleep 0.05
  done
}

# frames_pass: until the game logs a new FPS line. The frame that was running
# when this was called has then ended, so whatever it did is in the log.
frames_pass() { wait_for "FPS: " $(($(count_of "FPS: ") + 1)); }

key() { xdotool "$1" "$2" || fail "xdotool could not $1 $2"; }

# act KEY TEXT: holds KEY down until debug.log gains a TEXT line, lets go and
# waits until the game has run past the release, so that the next key finds
# every menu gate open. A try the game did not take (the key fell between two
# frames, or a gate was still closed) is let go and tried again, but only once
# the frames that could still have taken it have passed: a key never acts twice.
act() {
  local key_name=$1 text=$2 before deadline
  before=$(count_of "$text")
  for _ in $(seq 1 $TRIES); do
    check_alive
    key keydown "$key_name"
    deadline=$((SECONDS + TRY_TIMEOUT))
    while [ "$(count_of "$text")" -le "$before" ] && [ $SECONDS -lt $deadline ]; do
      check_alive
      sleep 0.05
    done
    key keyup "$key_name"
    frames_pass
    [ "$(count_of "$text")" -gt "$before" ] && return 0
  done
  fail "holding $key_name $TRIES times gave no new '$text' line"
}

# hold_over KEY TEXT: holds KEY until debug.log gains a TEXT line, for keys that
# change the screen: the screen that follows starts with the key still down
# (its first frame reads the keyboard before the load), which every menu reads
# in a defined way, instead of a race between the fader and the key's release.
hold_over() {
  local before
  before=$(count_of "$2")
  check_alive
  key keydown "$1"
  wait_for "$2" $((before + 1))
  key keyup "$1"
  frames_pass
}

# idle_key KEY: holds KEY over whole frames for a key that must do nothing.
idle_key() {
  key keydown "$1"
  frames_pass; frames_pass
  key keyup "$1"
  frames_pass
}

shot() {
  shot_count=$((shot_count + 1))
  timeout 10 import -window "$window" "$artifacts/$(printf %02d "$shot_count")-$1.png" || fail "screenshot $1"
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
  frames_pass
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

# play_level SCENE TAG: the level has loaded; the hero lands and jumps with the
# rebound key, pauses (the level stays frozen: K does nothing), resumes, jumps
# again and walks left into the wall behind its start.
play_level() {
  local scene=$1 tag=$2 jumps lands
  wait_for "Component RovanController added"
  wait_for "- - - - - ROVAN COLISION- - - - - "        # landed after spawning
  frames_pass; shot "$tag"
  lands=$(count_of "- - - - - ROVAN COLISION- - - - - ")
  act k "Jumping"
  wait_for "- - - - - ROVAN COLISION- - - - - " $((lands + 1))   # down again
  act Escape "Pausa: $scene"
  shot "$tag-paused"
  jumps=$(count_of "Jumping")
  idle_key k
  [ "$(count_of "Jumping")" -eq "$jumps" ] || fail "the hero jumped while $scene was paused"
  act Escape "Pause: resuming $scene"
  lands=$(count_of "- - - - - ROVAN COLISION- - - - - ")
  act k "Jumping"                                    # only a running level jumps
  wait_for "- - - - - ROVAN COLISION- - - - - " $((lands + 1))
  shot "$tag-resumed"
  act Left "[?] Tocando pared con raycast"
  shot "$tag-moved"
}

# tap KEY TEXT: presses KEY until debug.log gains a TEXT line or one try has
# passed, for keys whose effect may be refused (a jump in mid-air).
tap() {
  local before deadline
  before=$(count_of "$2")
  key keydown "$1"
  deadline=$((SECONDS + TRY_TIMEOUT))
  while [ "$(count_of "$2")" -le "$before" ] && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  key keyup "$1"
}

# play_first_section TAG: plays the level's first section as a player would,
# holding Right, firing (X) as it goes and jumping (K) whenever the hero runs
# into a wall, until the camera opens the second section.
play_first_section() {
  local walls seen deadline=$((SECONDS + SECTION_TIMEOUT))
  seen=$(count_of "[?] Tocando pared con raycast")
  key keydown Right
  while [ "$(count_of "RovanCamera: section 1 opened")" -lt 1 ]; do
    check_alive
    [ $SECONDS -ge $deadline ] && fail "$1: the hero did not reach the second section within $SECTION_TIMEOUT s"
    walls=$(count_of "[?] Tocando pared con raycast")
    if [ "$walls" -gt "$seen" ]; then
      tap k "Jumping"
      seen=$(count_of "[?] Tocando pared con raycast")
    else
      tap x "RovanController::shootBullet"
    fi
  done
  key keyup Right
  frames_pass; shot "$1-section-2"
}

mkdir -p "$run/logs"
cp -r "$source_dir/resources" "$run/resources"
rm -f "$run/resources/input_config/controls.config" "$run/volume.save"
config=$run/resources/input_config/controls.config

# --- first start: title -> options
start_game
shot title
act s "Title: entry 1"                    # "option  mode"
shot title-options
hold_over space "Loading font: goldTitle"
# Space was still down as the options screen started: that never starts a key
# wait. A fresh Space on the first row ("jump") does; K is then bound.
shot options
act space "Options: waiting for a key for Jump"
shot options-waiting
act k "Bound action 'Jump' to key 'K'."
act w "Options: row 13"
act w "Options: row 12"
act w "Options: row 11"
act w "Options: row 10"                   # "music"
act d "Options: music volume 51"
shot options-changed
act s "Options: row 11"
act s "Options: row 12"
act s "Options: row 13"                   # "exit"
# Exit saves; the title that follows reads the held Space as "game  start".
hold_over space "Component BossSelectMenu added"
[ -f "$config" ] || fail "options exit wrote no controls.config"
grep -A2 '"Jump"' "$config" | grep -q '"input": "K"' || fail "Jump is not bound to K in controls.config: $(cat "$config")"
[ -f "$run/volume.save" ] || fail "options exit wrote no volume.save"
read -r music sound <"$run/volume.save"
if ! [ "${music:-0}" -gt 50 ] || ! [ "${sound:-0}" -eq 50 ]; then
  fail "volume.save holds '$music $sound', expected music above 50 and sound 50"
fi
[ "$(count_of "Component MainMenu added")" -eq 2 ] || fail "the title screen did not come back after options"

# --- stage select: ice boss cell (0,2) -> boss intro -> levels/frostling
shot stage-select
act d "Stage select: row 0 column 1"
act d "Stage select: row 0 column 2"
shot stage-select-ice
hold_over space "Component BossMenu added"
frames_pass; shot boss-intro-ice
play_level levels/frostling frostling
play_first_section frostling
stop_game first

# --- second start: the binding saved before still holds; title -> stage select
# -> fire boss cell (1,3) -> boss intro -> levels/tuskar
start_game
hold_over space "Component BossSelectMenu added"
shot stage-select-again
act d "Stage select: row 0 column 1"
act d "Stage select: row 0 column 2"
act d "Stage select: row 0 column 3"
act s "Stage select: row 1 column 3"
shot stage-select-fire
hold_over space "Component BossMenu added"
frames_pass; shot boss-intro-fire
play_level levels/tuskar tuskar
play_first_section tuskar
stop_game second

echo "PASS in $((SECONDS - started)) s"
