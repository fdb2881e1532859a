#!/usr/bin/env bash
# Frames per second of the title, the options menu and every level in the real
# window and renderer under xvfb-run, each beside an empty SDL loop (clear and
# present only) in the same X server: runs alternate empty, scene, empty,
# scene, ..., and each scene is compared with the empty runs on either side.
# Prints per scene its frames per second, the empty loop's, their ratio, the
# time from asking for the scene to its first frame and from start-up to the
# first title frame (means over the rounds).
#   bench/fps.sh [build dir (build-rel)] [seconds per run (3)] [rounds (2)]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-rel}" && pwd)
seconds=${2:-3}
rounds=${3:-2}
tool=$build/rovan_fps
if [ ! -x "$tool" ]; then
  echo "no $tool: build it first (cmake --build $build --target rovan_fps)" >&2
  exit 2
fi

# One X server for the whole run: run this script again inside it.
if [ -z "${ROVAN_FPS_DISPLAY:-}" ]; then
  export ROVAN_FPS_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$build" "$seconds" "$rounds"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$root/resources" "$work/resources"
mkdir "$work/logs"
cd "$work"
export SDL_AUDIODRIVER=dummy

scenes=(mainMenu optionsMenu)
for file in "$root"/resources/scenes/levels/*.scene; do scenes+=("levels/$(basename "$file" .scene)"); done

# run NAME: one run of the tool; appends "round name key value" lines to results.
round=0
run() {
  local out
  if ! out=$("$tool" "$1" "$seconds" 2>&1 >/dev/null); then
    echo "rovan_fps $1 failed:" >&2
    echo "$out" | tail -5 >&2
    exit 1
  fi
  echo "$out" | awk -v r="$round" -v n="$1" '$1 == "RESULT" { print r, n, $2, $3 }' >> results
}

: > results
for ((round = 1; round <= rounds; round++)); do
  run empty
  for scene in "${scenes[@]}"; do
    run "$scene"
    run empty
  done
done

# Each scene run sits between two empty runs of the same round.
awk -v order="${scenes[*]}" '
  $3 == "fps" && $2 == "empty" { empty[$1, ++count[$1]] = $4; next }
  $3 == "fps" { fps[$1, $2] = $4; slot[$1, $2] = count[$1]; next }
  { sum[$2, $3] += $4; seen[$2, $3]++ }
  END {
    n = split(order, names, " ")
    printf "%-18s %10s %10s %7s %9s %11s\n", "scene", "fps", "empty fps", "ratio", "load ms", "startup ms"
    for (i = 1; i <= n; i++) {
      name = names[i]; f = e = q = rounds = 0
      for (key in fps) {
        split(key, part, SUBSEP)
        if (part[2] != name) continue
        r = part[1]; k = slot[r, name]
        around = (empty[r, k] + empty[r, k + 1]) / 2
        f += fps[key]; e += around; q += fps[key] / around; rounds++
      }
      load = seen[name, "load_ms"] ? sprintf("%.0f", sum[name, "load_ms"] / seen[name, "load_ms"]) : "-"
      start = seen[name, "startup_ms"] ? sprintf("%.0f", sum[name, "startup_ms"] / seen[name, "startup_ms"]) : "-"
      printf "%-18s %10.1f %10.1f %7.2f %9s %11s\n", name, f / rounds, e / rounds, q / rounds, load, start
    }
  }' results
