#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
set -euo pipefail
PKGS=(cmake g++ ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins
      libsqlcipher-dev sqlcipher libcurl4-openssl-dev libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xauth poppler-utils clang-14)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
