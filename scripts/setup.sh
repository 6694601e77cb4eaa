#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Safe to run again: packages already present are left as they are.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev sqlite3 zlib1g-dev libdeflate-dev
  libpq-dev postgresql
  libcairo2-dev libpango1.0-dev libfontconfig-dev libfribidi-dev
  # Thai words for line breaking and word moves: Pango reads them through libthai's dictionary
  libthai0 libthai-data
  fonts-liberation2 fonts-dejavu-core
  # Fallback fonts for the characters the forms' fonts lack (the README says which is which)
  fonts-wqy-microhei fonts-noto-color-emoji fonts-kacst-one fonts-lohit-deva fonts-tlwg-garuda-ttf
  nlohmann-json3-dev libboost-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  chromium
)
# Node.js and npm run the browser tests; a machine may carry them from another source.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
