#!/usr/bin/env bash
# Brings translations/veskarin_en.ts up to date with the program's texts:
#
#   scripts/translations.sh
#
# New texts (Tr("...") and TrNoop("...") in the sources) are added as unfinished, texts no
# longer used are dropped, the translations made are kept.  Translate the unfinished ones
# (Qt Linguist, or by hand in the file); the build fails while any is left.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
. scripts/packages.sh
veskarin_ensure_packages qt6-l10n-tools
dirs=(app platform settings resources import fetch browse response print db formats model cli)
/usr/lib/qt6/bin/lupdate -locations none -no-obsolete -extensions cpp,h \
  -tr-function-alias qtTrId+=Tr,QT_TRID_NOOP+=TrNoop "${dirs[@]}" -ts translations/veskarin_en.ts \
  2> >(grep -v "has no source" >&2)
echo "$(grep -c 'type="unfinished"' translations/veskarin_en.ts || true) texts to translate"
