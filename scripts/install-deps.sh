#!/usr/bin/env bash
# Installs the Debian packages that building and testing need. Quick when all is there.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools
  # Qt's own texts (Yes, Cancel, the file, colour and font dialogs) in the system's language
  qttranslations5-l10n
  g++-mingw-w64-x86-64
  libbenchmark-dev
  clang libclang-rt-dev
  xvfb xauth
  # the tests of window placement: an X screen with a window manager (tests/support/with-window-manager.sh)
  openbox x11-utils
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
