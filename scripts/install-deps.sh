#!/usr/bin/env bash
# Installs the Debian packages that building and testing need. Quick when all is there, and then
# it needs neither root nor sudo.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools
  # Qt's own texts (Yes, Cancel, the file, colour and font dialogs) in the system's language
  qttranslations5-l10n
  # the templates' fonts: DejaVu Sans, with its bold face
  fonts-dejavu-core
  g++-mingw-w64-x86-64
  libbenchmark-dev
  clang libclang-rt-dev
  xvfb xauth
  # the tests of window placement: an X screen with a window manager (tests/support/with-window-manager.sh)
  openbox x11-utils
  poppler-utils
  # the table of the benchmark figures (scripts/benchmark-figures.py)
  python3
)

missing=()
for p in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing packages, to be installed by root: ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo "${as_root[@]}")
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
