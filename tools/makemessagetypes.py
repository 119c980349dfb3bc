#!/usr/bin/env python3
"""Makes the sample game's message types and their texts from one table.

    python3 tools/makemessagetypes.py tools/messages/messagetypes.csv game

reads the table (NAME;CATEGORY;FLAGS;TEXT, FLAGS a space-separated list of
onmap, popup, pausepopup and nolog) and writes <game>/interface/messagetypes.txt
and the _LOG, _MAP and _SETUP texts of every type to
<game>/localisation/messages.csv, with the texts of the message settings
window.
"""

import sys

LANGUAGES = 13
# The texts of the message settings window.
WINDOW_TEXTS = (
    ("MESSAGE_SETTING_LOG", "Message log"),
    ("MESSAGE_SETTING_POPUP", "Popup"),
    ("MESSAGE_SETTING_ONMAP", "On the map"),
    ("MESSAGE_SETTING_PAUSE", "Pause the game"),
    ("MESSAGE_SETTING_OK", "OK"),
    ("MESSAGE_SETTING_CANCEL", "Cancel"),
)
FLAGS = ("onmap", "popup", "pausepopup", "nolog")


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, category, flags, text = line.split(";")
            unknown = [flag for flag in flags.split() if flag not in FLAGS]
            if unknown:
                sys.exit(f"{path}:{number}: unknown flags {unknown}")
            rows.append((name, category, flags.split(), text))
    return rows


def type_block(name, category, flags):
    yes_no = lambda on: "yes" if on else "no"
    return (f"{name} = {{ log = {yes_no('nolog' not in flags)} onmap = {yes_no('onmap' in flags)} "
            f"popup = {yes_no('popup' in flags)} pausepopup = {yes_no('pausepopup' in flags)} "
            f"categories = \"{category}\" }}\n")


def text_row(key, text):
    return ";".join([key] + [text] * LANGUAGES + ["x"]) + "\n"


def main():
    rows = read_table(sys.argv[1])
    game = sys.argv[2]
    with open(f"{game}/interface/messagetypes.txt", "w", encoding="utf-8") as out:
        out.write("# The kinds of game message, each shown as its type's block says.\n")
        for name, category, flags, _ in rows:
            out.write(type_block(name, category, flags))
    with open(f"{game}/localisation/messages.csv", "w", encoding="utf-8") as out:
        out.write("#CODE;ENGLISH;FRENCH;GERMAN;POLISH;SPANISH;ITALIAN;SWEDISH;CZECH;HUNGARIAN;DUTCH;"
                  "PORTUGESE;RUSSIAN;FINNISH;x\n")
        for name, _, _, text in rows:
            out.write(text_row(f"{name}_LOG", text))
            out.write(text_row(f"{name}_MAP", text))
            out.write(text_row(f"{name}_SETUP", text))
        for key, text in WINDOW_TEXTS:
            out.write(text_row(key, text))


if __name__ == "__main__":
    main()
