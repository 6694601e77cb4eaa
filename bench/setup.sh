#!/usr/bin/env bash
# Installs what bench/run needs beyond the project's own packages (scripts/setup.sh): Qt 6 for
# the peer it measures olva against, valgrind for the instruction counts, python3 for the
# table, GNU time for the resident set of olva play. The tests and CI need none of these.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

packages=(qt6-base-dev libqt6test6 valgrind python3 time)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "bench setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
