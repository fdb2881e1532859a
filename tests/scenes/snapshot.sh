#!/usr/bin/env bash
# Renders one of the test scenes in this folder with the snapshot tool, from a
# scratch folder whose resources/ borrows the shipped assets, so the scene
# need not ship.
#   tests/scenes/snapshot.sh <scene> <frames> <out.png> [path to rovan_snapshot]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scene=$1
frames=$2
out=$(realpath -m "$3")
tool=$(realpath -m "${4:-$root/build-test/rovan_snapshot}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/resources/scenes" "$work/logs"
for shared in prefabs sprites sound_effects input_config music; do
    ln -s "$root/resources/$shared" "$work/resources/$shared"
done
cp "$root/resources/scenes/loading_scene.scene" "$work/resources/scenes/"
cp "$root/tests/scenes/$scene.scene" "$work/resources/scenes/"
cd "$work"
"$tool" "$scene" "$frames" "$out"
