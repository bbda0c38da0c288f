#!/usr/bin/env bash
# Installs the Debian packages Haulroad builds and tests with, only those that are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config mold
  libbullet-dev libglm-dev nlohmann-json3-dev libfmt-dev libcurl4-openssl-dev libsdl2-dev libstb-dev
  libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtinygltf-dev
  libgles-dev libegl-dev libgl1-mesa-dri fonts-dejavu-core xvfb xauth
  sox
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
. "$(dirname "$0")/apt.sh"
apt_get update -qq
apt_get install -y -qq "${missing[@]}"
