#!/usr/bin/env bash
# Installs the Debian packages Decant builds and tests with, where any is missing.
set -euo pipefail
pkgs=(build-essential cmake pkg-config nlohmann-json3-dev libgtest-dev googletest libbenchmark-dev
      libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libstb-dev fonts-dejavu-core)
[ "${DECANT_TEST_EXTRAS:-0}" = 1 ] && pkgs+=(xvfb xdotool clang lld libclang-rt-14-dev)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
