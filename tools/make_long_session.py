#!/usr/bin/env python3
"""Writes a long, seeded key script that visits every screen of the program
with random keys: the list screen and its cell editors, the tone box, the
menus, new data, the model menu and model change, the file dialogs and the
test frequency screen.

The script and the screens and files it produces are kept under
tests/fixtures/ as a record of the program's behaviour; a test replays it
and compares. When behaviour changes on purpose, record it again:

    tools/make_long_session.py > tests/fixtures/long_session.keys
    (then record it as tests/app/test_long_session.cpp says)

Keys that leave the program or hand it over (F3, F5, Ctrl-R, Ctrl-W) and
menu items of screens still to come are not used, so the record stays
about the screens that exist.
"""

import random
import sys

SEED = 7207

LIST_KEYS = (
    ["Enter"] * 8 + ["Up", "Down", "Left", "Right"] * 5 +
    ["PgUp", "PgDn", "Home", "End", "Tab", "S-Tab", "F2", "S-F2", "Del", "Ins",
     "Bksp", "Space", "F7", "F8", "Esc", "F4"] +
    ["S-F2", "S-F3", "S-F4", "S-F5", "S-F6", "S-F8", "S-F9", "S-F10"])
TYPED = ["146.52", "151.625", "155.34", "162.55", "440.1", "450", "470.0125",
         "100", "88.5", "D023", "D754I", "67", "250.3", "0", "999", "1",
         "Base", "Yard 7", "zz", "-", ".", "12345678901", "D999"]
FIELD_KEYS = ["Enter", "Esc", "Left", "Right", "Home", "End", "Del", "Bksp",
              "Ins", "Up", "Down", "F2", "S-F2", "Tab", "Space"]
BOX_KEYS = ["Up", "Down", "Left", "Right", "PgUp", "PgDn", "Home", "End",
            "F2", "S-F2", "Enter", "Esc", "Tab", "\"1\"", "\"5\"", "\"9\""]

# Pull-down menus in bar order, and the hot keys of the items this record
# uses: file new, open, save, write to new name, erase; edit test
# frequencies. The model menu takes digits. Keys inside the commands leave
# out Left and Right, which would move the menu bar on when a command
# hands them back, so the record keeps to the menus it means.
MENU_FILE, MENU_MODEL, MENU_EDIT = 0, 1, 2


class Script:
    def __init__(self, rnd):
        self.rnd = rnd
        self.words = []
        self.bar = 0  # the menu bar position the program will open at

    def add(self, *words):
        self.words.extend(words)

    def text(self, s):
        self.add('"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"')

    def pick(self, keys, n):
        for _ in range(n):
            self.add(self.rnd.choice(keys))
            self.maybe_snap()

    # Snapshots inside a section show the dialogs and boxes themselves.
    def maybe_snap(self):
        if self.rnd.random() < 0.12:
            self.add("snap")

    def typed_or_key(self, keys, n):
        for _ in range(n):
            if self.rnd.random() < 0.25:
                self.text(self.rnd.choice(TYPED))
            else:
                self.add(self.rnd.choice(keys))
            self.maybe_snap()

    def back_to_list(self):
        self.add("Esc", "Esc", "Esc", "Esc", "snap")

    def open_menu(self, menu):
        self.add("Alt")
        while self.bar != menu:
            self.add("Right")
            self.bar = (self.bar + 1) % 6


def list_section(s):
    s.typed_or_key(LIST_KEYS, s.rnd.randint(60, 120))
    s.add("snap")


def tone_box_section(s):
    # The tone columns open the tone box on F2 when the cell is empty.
    s.add("Home", "Right", "Right", "Right", "F2")
    s.pick(BOX_KEYS, s.rnd.randint(10, 30))
    s.back_to_list()


def new_data_section(s):
    s.open_menu(MENU_FILE)
    s.add('"n"')
    s.pick(["F2", "Enter", "Esc", '"y"', '"n"'], 4)
    s.back_to_list()


def model_section(s):
    s.open_menu(MENU_MODEL)
    s.add('"' + str(s.rnd.randint(1, 8)) + '"', "snap")
    if s.rnd.random() < 0.5:
        # Through the steps of the change on their first choices.
        s.pick(["Enter"], 7)
    s.pick(["Up", "Down", "F2", "S-F2", "Enter", "Enter", "Esc"],
           s.rnd.randint(4, 14))
    s.back_to_list()


def file_section(s):
    s.open_menu(MENU_FILE)
    s.add('"' + s.rnd.choice("oswe") + '"')
    if s.rnd.random() < 0.3:
        s.add("Home")
        s.pick(["Del"], 30)
        s.text(s.rnd.choice([".", "./", "/nonexistent", "x:", "~"]))
    s.add("Enter")
    for _ in range(s.rnd.randint(3, 10)):
        if s.rnd.random() < 0.3:
            s.text(s.rnd.choice(["RADIO1", "FLEET", "A", "B2", "TEST"]))
        s.add(s.rnd.choice(["Enter", "Down", "Up", "F2", "S-F2", "PgDn", "PgUp",
                            "Home", "End", "F9", "Esc", '"y"']))
    s.back_to_list()


def quick_save_section(s):
    s.add("F4")
    s.pick(["Enter", '"y"', "Esc"], 2)
    s.back_to_list()


def test_frequency_section(s):
    s.open_menu(MENU_EDIT)
    s.add('"t"')
    s.typed_or_key(["Enter", "Up", "Down", "PgUp", "PgDn",
                    "Home", "End", "Del", "F2", "S-F2", "Tab"], s.rnd.randint(20, 50))
    s.back_to_list()


SECTIONS = [list_section] * 6 + [tone_box_section] * 2 + [
    new_data_section, model_section, model_section, file_section,
    file_section, file_section, quick_save_section, test_frequency_section,
    test_frequency_section]


def main():
    rnd = random.Random(int(sys.argv[1]) if len(sys.argv) > 1 else SEED)
    s = Script(rnd)
    s.add("Enter")  # the title screen
    # Some channels first, so that the tone box, the file commands and the
    # model change have data to act on.
    for f in ["146.52", "151.625", "155.34", "162.55"]:
        s.text(f)
        s.add("Enter", "Enter", "Down", "Home")
    s.add("snap")
    for _ in range(60):
        rnd.choice(SECTIONS)(s)
    line = []
    print("# Generated by tools/make_long_session.py; see there.")
    for w in s.words:
        line.append(w)
        if w == "snap":
            print(" ".join(line))
            line = []
    if line:
        print(" ".join(line))


if __name__ == "__main__":
    main()
