#!/usr/bin/env bash
# Kills a program that keeps saving the key bindings, the volumes and a Q-table
# with SIGKILL at random moments, KILLS times (default 200). After every kill
# each file must be whole: byte for byte one of the two contents the program
# writes, never torn. Every 25 kills, and at the end, the files must also load
# through the game's loaders; at the end the game itself must start on them.
#
#   tools/killtest/kill_test.sh SAVE_LOOP_BINARY [KILLS] [GAME_BINARY SOURCE_DIR]
set -u
loop_bin=$1
kills=${2:-200}
game_bin=${3:-}
source_dir=${4:-}
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export ASAN_OPTIONS=detect_leaks=0
fail() { echo "FAIL: $*"; exit 1; }

files="resources/input_config/controls.config volume.save table.json"
"$loop_bin" --reference "$work/ref" || fail "cannot write the reference contents"
mkdir -p "$work/run"
cp -r "$work/ref/a/." "$work/run/"

# The loop says "saving" on a pipe once it is about to save; reading that blocks
# without polling, and a timed read on the same pipe serves as a sleep.
mkfifo "$work/said"
exec 3<>"$work/said"
old=0 new=0 within=0
for k in $(seq 1 "$kills"); do
  "$loop_bin" --loop "$work/run" 2>&3 &
  pid=$!
  read -r -t 60 line <&3 || fail "the save loop did not start"
  [ "$line" = saving ] || fail "the save loop said '$line'"
  # Somewhere within the next few saves of all three files.
  read -r -t "0.$(printf %03d $((RANDOM % 150)))" _ <&3
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  pid=
  for f in $files; do
    if cmp -s "$work/run/$f" "$work/ref/a/$f"; then
      old=$((old + 1))
    elif cmp -s "$work/run/$f" "$work/ref/b/$f"; then
      new=$((new + 1))
    else
      cp "$work/run/$f" "/tmp/rovan-torn-$(basename "$f")" 2>/dev/null
      fail "after kill $k, $f is torn (neither content; kept as /tmp/rovan-torn-$(basename "$f"))"
    fi
  done
  for t in "$work"/run/*.tmp "$work"/run/resources/input_config/*.tmp; do
    [ -e "$t" ] && within=$((within + 1)) && break
  done
  if [ $((k % 25)) -eq 0 ] || [ "$k" -eq "$kills" ]; then
    "$loop_bin" --load "$work/run" 2>/dev/null || fail "after kill $k the files do not load"
  fi
done
echo "kills: $kills; files found whole: $((old + new)) (first content $old, second $new); torn: 0;" \
  "kills that left a temporary file behind: $within"

if [ -n "$game_bin" ]; then
  # The game starts on what the last kill left.
  game=$work/game
  mkdir -p "$game/logs"
  cp -r "$source_dir/resources" "$game/resources"
  cp "$work/run/resources/input_config/controls.config" "$game/resources/input_config/"
  cp "$work/run/volume.save" "$game/"
  (cd "$game" && SDL_AUDIODRIVER=dummy exec xvfb-run -a bash -c '"$0" & echo $! >"$1"; wait $!' "$game_bin" \
    "$work/game.pid" >"$work/game.out" 2>"$work/game.err") &
  runner=$!
  for _ in $(seq 1 900); do
    grep -q "FPS: " "$work/game.out" 2>/dev/null && break
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.1
  done
  grep -q "FPS: " "$work/game.out" || fail "the game did not start on the saved files: $(tail -5 "$work/game.out")"
  kill -TERM "$(cat "$work/game.pid")"
  wait "$runner" || fail "the game ended with a failure after starting on the saved files"
  echo "the game started on the files the last kill left"
fi
echo "PASS"
