#!/usr/bin/env bash
# Refreshes the translation sources from the code; new texts appear as unfinished entries.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate || echo /usr/lib/qt5/bin/lupdate)
"$lupdate" -no-obsolete -locations relative core editors app platform \
  -ts resources/veltozem2_de_DE.ts resources/veltozem2_en_US.ts
"$lupdate" -no-obsolete -locations relative netedit platform -ts resources/radmap_de_DE.ts resources/radmap_en_US.ts
