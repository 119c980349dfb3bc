#!/bin/sh
# The layout dump of the fixture game folder: every keyword with --types,
# and a mod's file in place of the base file of its name.
set -eu
guidump=$1
fixtures=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$guidump" --types "$fixtures/game" >"$out/types.txt"
diff -u "$fixtures/everykeyword.expected" "$out/types.txt"

"$guidump" --mod patch "$fixtures/game" >"$out/files.txt"
printf 'read interface/everykeyword.gui\nread mod/patch/interface/replaced.gui\n' >"$out/expected.txt"
diff -u "$out/expected.txt" "$out/files.txt"

"$guidump" --window TextBox "$fixtures/game" >"$out/window.txt"
grep -qx 'textbox "TextBox" position 3 4 size 200 40 visible no focus no frame -1 text "TEXTBOX_TEXT"' "$out/window.txt"
if "$guidump" --window nowhere "$fixtures/game" >/dev/null 2>&1; then exit 1; fi

# A window lists its children in the order the file declares them, whatever
# their kinds; kinds not built yet are left out, and so are buttons, which
# without graphics have no picture and are refused.
"$guidump" --window Window "$fixtures/game" 2>/dev/null | sed -n 's/^\( *[a-z]* "[A-Za-z]*"\).*/\1/p' >"$out/tree.txt"
printf '%s\n' 'window "Window"' '  checkbox "Check"' '  textbox "Caption"' '  instanttextbox "Instant"' \
    '  scrollbar "Bar"' '  editbox "Input"' '  icon "Picture"' '  window "Sub"' '  listbox "Rows"' \
    '  threedgui "Globe"' '  overlappingelementsbox "Flags"' >"$out/expected.txt"
diff -u "$out/expected.txt" "$out/tree.txt"
