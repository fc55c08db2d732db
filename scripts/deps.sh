#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing,
# so that a warm machine starts at once.
set -eu
pkgs="cmake g++ make pkg-config ninja-build libgtest-dev libgmock-dev libbenchmark-dev
      libpixman-1-dev libpng-dev libjpeg62-turbo-dev zlib1g-dev libdeflate-dev libfreetype-dev
      libpugixml-dev nlohmann-json3-dev libsdl2-dev libsdl2-mixer-dev
      libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
      openjdk-17-jdk-headless xvfb xauth fonts-dejavu-core"
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q $missing
