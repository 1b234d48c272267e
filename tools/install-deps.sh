#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and benchmarks need. Idempotent; quick when all is there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libgl1-mesa-dri
  libbullet-dev librecast-dev libsqlite3-dev libcurl4-openssl-dev
  nlohmann-json3-dev libglm-dev libspdlog-dev libfmt-dev libstb-dev
  librsvg2-dev libfontconfig-dev libfreetype-dev libharfbuzz-dev libnotify-dev libimgui-dev
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk
  xvfb xauth xdotool
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
