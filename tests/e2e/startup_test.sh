#!/usr/bin/env bash
# Starts the real binary in a virtual display from a copy of the runtime tree:
# it must run its loop, stop cleanly on SIGTERM, and fail loudly on a missing scene.
set -u
binary=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0   # X11 and GL drivers keep memory until exit
export SDL_AUDIODRIVER=dummy

prepare() {
  rm -rf "$work/run" && mkdir -p "$work/run/logs"
  cp -r "$source_dir/resources" "$work/run/resources"
}

# Runs the game until its first FPS line shows (or it exits, or 90 s pass), then
# sends SIGTERM. The FPS line comes a second into the loop, however slow the machine.
run_game() {
  rm -f "$work/pid"
  # xvfb-run runs the game under a shell that reports the game's own id, so only
  # this game is signalled, never another run's (tests run side by side).
  (cd "$work/run" && exec xvfb-run -a bash -c '"$0" & echo $! >"$1"; wait $!' "$binary" "$work/pid" \
    >"$work/out.txt" 2>"$work/err.txt") &
  local pid=$!
  for _ in $(seq 1 900); do
    grep -q "FPS: " "$work/out.txt" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$work/pid" ] && kill -TERM "$(cat "$work/pid")" 2>/dev/null
  local status
  wait "$pid"; status=$?
  return $status
}

fail() { echo "FAIL: $*"; echo "--- stdout"; tail -20 "$work/out.txt"; echo "--- stderr"; tail -20 "$work/err.txt"; exit 1; }

prepare
run_game; status=$?
[ $status -eq 0 ] || fail "exit status $status"
grep -q "Engine is running." "$work/out.txt" || fail "loop never started"
grep -q "^Game finished.$" "$work/out.txt" || fail "no 'Game finished.'"
grep -q "\[ERROR\]" "$work/out.txt" && fail "an error line was printed"
log="$work/run/logs/debug.log"
for line in "File logging enabled: logs/debug.log" "Engine is running." "File logging disabled."; do
  grep -qF "$line" "$log" || fail "debug.log lacks '$line'"
done
grep -q "^\[LOG\] FPS: [0-9]" "$log" || fail "no FPS line in debug.log"

# No sound device: one warning, then the game runs silent.
prepare
SDL_AUDIODRIVER=no-such-device run_game; status=$?
[ $status -eq 0 ] || fail "without a sound device: exit status $status"
grep -q "^\[LOG\] FPS: [0-9]" "$work/run/logs/debug.log" || fail "without a sound device the loop did not run"
[ "$(grep -c "no sound device" "$work/err.txt")" -eq 1 ] || fail "expected one 'no sound device' warning"
grep -q "Failed to load\|not found!" "$work/err.txt" && fail "sounds complained without a sound device"
grep -q "^Game finished.$" "$work/out.txt" || fail "no 'Game finished.' without a sound device"

prepare
rm "$work/run/resources/scenes/mainMenu.scene"
run_game; status=$?
[ $status -ne 0 ] || fail "a missing scene must end with a failure status"
grep -qF "[ERROR] Unhandled Exception: Failed to open scene file: resources/scenes/mainMenu.scene" "$work/out.txt" \
  || fail "missing-scene error line"
grep -q "Game finished." "$work/out.txt" && fail "'Game finished.' printed after an error"
echo "PASS"
