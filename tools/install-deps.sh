#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the player need, when missing.
# Runs `apt-get update` only when something has to be installed.
set -euo pipefail

packages=(
  cmake ninja-build ccache pkg-config g++
  libgtest-dev libgmock-dev libbenchmark-dev
  libsparsehash-dev zlib1g-dev lzma-dev libssl-dev libxxhash-dev
  libpng-dev libjpeg62-turbo-dev libfreetype-dev fonts-dejavu-core
  libegl-dev libgles-dev libx11-dev xvfb
  libmono-2.0-dev libmono-corlib4.5-cil mono-mcs nunit-console libnunit-cil-dev
  libbullet-dev libopenal-dev libsndfile1-dev libxmp-dev
  rapidjson-dev
  clang libclang-rt-14-dev lld
  flex bison
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
