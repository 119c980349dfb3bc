#!/usr/bin/env python3
"""Writes the history folder of a game from a description of its scenario.

    makehistory.py DESCRIPTION DEFINITION_CSV HISTORY_FOLDER

The description's lines are explained at its head (tools/history/europe1936.txt).
Province ids and names come from the map's definition.csv. The provinces,
countries, diplomacy, wars and leaders sub-folders are written anew.
"""

import os
import shutil
import sys

SUBFOLDERS = ("provinces", "countries", "diplomacy", "wars", "leaders")
RELATIONS = ("alliance", "guarantee", "vassal", "casus_belli")


class DescriptionError(Exception):
    pass


def read_province_ids(path):
    ids = {}
    with open(path, encoding="latin-1") as definition:
        for line in definition:
            fields = line.strip().split(";")
            if len(fields) > 4 and fields[0].isdigit() and int(fields[0]) > 0:
                ids[fields[4]] = int(fields[0])
    return ids


def pairs(words):
    result = []
    for word in words:
        if "=" not in word:
            raise DescriptionError("expected key=value, found %r" % word)
        key, value = word.split("=", 1)
        result.append((key, value))
    return result


def names_list(text):
    return [name.strip() for name in text.split(",") if name.strip()]


class Scenario:
    def __init__(self, ids):
        self.ids = ids
        self.capital_points = None
        self.countries = []
        self.provinces = {}
        self.folders = {}
        self.changes = {}
        self.country_changes = {}
        self.relations = []
        self.wars = []
        self.leaders = []

    def province_id(self, name):
        if name not in self.ids:
            raise DescriptionError("no province is named %r" % name)
        return self.ids[name]

    def read(self, path):
        with open(path, encoding="utf-8") as description:
            for number, line in enumerate(description, 1):
                line = line.split("#", 1)[0].strip()
                if not line:
                    continue
                try:
                    self.read_line(line)
                except DescriptionError as error:
                    raise DescriptionError("%s:%d: %s" % (path, number, error))

    def read_line(self, line):
        word, _, rest = line.partition(" ")
        if word == "capital_points":
            self.capital_points = rest.strip()
            return
        head, colon, body = rest.partition(":")
        if not colon:
            raise DescriptionError("a %r line needs a colon" % word)
        reader = getattr(self, "read_" + word, None)
        if word in RELATIONS:
            self.read_relation(word, head.split(), body.split())
        elif reader:
            reader(head.strip(), body.strip())
        else:
            raise DescriptionError("unknown line %r" % word)

    def read_country(self, head, body):
        tag, _, name = head.partition(" ")
        self.countries.append((tag, name.strip(), pairs(body.split())))

    def read_province(self, head, body):
        words = body.split()
        if not words:
            raise DescriptionError("province %r has no owner" % head)
        cores = [word[1:] for word in words[1:] if word.startswith("+")]
        keys = pairs(word for word in words[1:] if not word.startswith("+"))
        self.provinces[self.province_id(head)] = (head, words[0], cores, keys)

    def read_folder(self, head, body):
        for name in names_list(body):
            self.folders[self.province_id(name)] = head

    def read_change(self, head, body):
        words = head.split()
        keys = pairs(words[1:])
        for name in names_list(body):
            self.changes.setdefault(self.province_id(name), []).append((words[0], keys))

    def read_country_change(self, head, body):
        words = head.split()
        keys = pairs(words[1:])
        for tag in names_list(body):
            self.country_changes.setdefault(tag, []).append((words[0], keys))

    def read_revolt(self, head, body):
        words = head.split()
        revolt = "{ %s }" % " ".join("%s = %s" % pair for pair in pairs(words[1:]))
        for name in names_list(body):
            self.changes.setdefault(self.province_id(name), []).append((words[0], [("revolt", revolt)]))

    def read_relation(self, kind, countries, keys):
        if len(countries) != 2:
            raise DescriptionError("a relation names two countries")
        dates = dict(pairs(keys))
        self.relations.append((kind, countries[0], countries[1], dates))

    def read_war(self, head, body):
        self.wars.append((head, dated_blocks(body.split(";"))))

    def read_leader(self, head, body):
        words = head.split(None, 3)
        if len(words) != 4 or not words[0].isdigit():
            raise DescriptionError("a leader line is: leader NUMBER TAG TYPE Name")
        parts = body.split(";")
        self.leaders.append((words, pairs(parts[0].split()), dated_blocks(parts[1:])))

    # A country released later may name its capital before it owns it: that
    # province gets no capital's points.
    def capitals(self):
        result = set()
        for tag, _, keys in self.countries:
            for key, value in keys:
                pid = self.province_id(value) if key == "capital" else None
                if pid is not None and self.provinces.get(pid, (None, None))[1] == tag:
                    result.add(pid)
        return result


def dated_blocks(parts):
    blocks = []
    for part in parts:
        words = part.split()
        if words:
            blocks.append((words[0], pairs(words[1:])))
    return blocks


def quoted(value):
    return '"%s"' % value


def write_file(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def block(date, keys):
    return "%s = { %s }" % (date, " ".join("%s = %s" % pair for pair in keys))


def write_provinces(scenario, folder):
    capitals = scenario.capitals()
    for pid, (name, owner, cores, keys) in sorted(scenario.provinces.items()):
        lines = ["owner = %s" % owner, "controller = %s" % owner, "add_core = %s" % owner]
        lines += ["add_core = %s" % core for core in cores]
        if pid in capitals and scenario.capital_points:
            lines.append("points = %s" % scenario.capital_points)
        lines += ["%s = %s" % pair for pair in keys]
        lines += [block(date, changes) for date, changes in scenario.changes.get(pid, [])]
        sub = scenario.folders.get(pid)
        parts = [folder, "provinces"] + ([sub] if sub else []) + ["%d - %s.txt" % (pid, name)]
        write_file(os.path.join(*parts), lines)


def write_countries(scenario, folder):
    for tag, name, keys in scenario.countries:
        lines = []
        for key, value in keys:
            if key == "capital":
                value = str(scenario.province_id(value))
            lines.append("%s = %s" % (key, value))
        lines += [block(date, changes) for date, changes in scenario.country_changes.get(tag, [])]
        write_file(os.path.join(folder, "countries", "%s - %s.txt" % (tag, name)), lines)


def write_diplomacy(scenario, folder):
    by_kind = {}
    for kind, first, second, dates in scenario.relations:
        fields = ["first = %s" % quoted(first), "second = %s" % quoted(second)]
        fields.append("start_date = %s" % quoted(dates["start"]))
        if "end" in dates:
            fields.append("end_date = %s" % quoted(dates["end"]))
        by_kind.setdefault(kind, []).append("%s = { %s }" % (kind, " ".join(fields)))
    for kind, lines in by_kind.items():
        write_file(os.path.join(folder, "diplomacy", kind + ".txt"), lines)


def write_wars(scenario, folder):
    for name, blocks in scenario.wars:
        lines = ["name = %s" % quoted(name)] + [block(date, keys) for date, keys in blocks]
        write_file(os.path.join(folder, "wars", name + ".txt"), lines)


def write_leaders(scenario, folder):
    by_country = {}
    for (number, tag, kind, name), keys, blocks in scenario.leaders:
        lines = ["%s = {" % number, "\tname = %s" % quoted(name), "\tcountry = %s" % tag, "\ttype = %s" % kind]
        lines += ["\t%s = %s" % pair for pair in keys]
        lines += ["\thistory = {"] + ["\t\t" + block(date, pairs) for date, pairs in blocks] + ["\t}", "}"]
        by_country.setdefault(tag, []).extend(lines)
    for tag, lines in by_country.items():
        write_file(os.path.join(folder, "leaders", tag + ".txt"), lines)


def main(arguments):
    if len(arguments) != 4:
        sys.stderr.write(__doc__)
        return 2
    description, definition, folder = arguments[1:]
    scenario = Scenario(read_province_ids(definition))
    try:
        scenario.read(description)
    except DescriptionError as error:
        sys.stderr.write("%s\n" % error)
        return 1
    for sub in SUBFOLDERS:
        shutil.rmtree(os.path.join(folder, sub), ignore_errors=True)
    write_provinces(scenario, folder)
    write_countries(scenario, folder)
    write_diplomacy(scenario, folder)
    write_wars(scenario, folder)
    write_leaders(scenario, folder)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
