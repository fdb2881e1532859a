#!/usr/bin/env bash
# Installs the Debian packages a purpose needs: "play" (build and run) or "test".
set -euo pipefail
purpose=${1:-play}
packages="cmake make g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev nlohmann-json3-dev"
if [ "$purpose" = test ]; then
  packages="$packages libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev xvfb xauth xdotool imagemagick"
fi
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
else
  echo "Missing packages. Run as root:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y$missing" >&2
  exit 1
fi
