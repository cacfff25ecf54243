#!/usr/bin/env python3
"""Builds the help files from their sources.

Reads share/help/VRD72M_N.txt and writes share/VRD72M_N.HLP. A source is
a run of topics, each begun by a line "@@ NUMBER TITLE"; the lines after
it, up to the next such line, are the topic's text. Lines before the first
topic and lines beginning with "##" are comments. Trailing blank lines of
a topic are dropped.

A help file is, for each topic, a zero byte, the title, CR LF, and the
text lines each ending in CR LF, in CP437 (here plain ASCII).

Checks: topic numbers run on by one from the file's first topic; titles
hold 1 to 40 characters; text lines fit the box that shows them (70
characters, 76 in the page viewer of the first file's topics 0 and 1); a
topic has text and at most 200 lines; a file has at most 150 topics and
64,000 bytes; only printable ASCII.

  --check    verify that the written files are up to date; write nothing
  --root DIR the repository (default: the directory above this script)

Exits 1 on a problem, after printing every one.
"""

import argparse
import os
import sys

FIRST_TOPIC = {1: 0, 2: 0, 3: 2, 4: 42, 5: 103, 6: 181, 7: 284, 8: 355}
TITLE_MAX = 40
BOX_WIDTH = 70
PAGE_WIDTH = 76
LINE_LIMIT = 200
TOPIC_LIMIT = 150
FILE_LIMIT = 64000


def parse(path, first, problems):
    topics = []
    with open(path, encoding="ascii", errors="replace") as f:
        lines = f.read().split("\n")
    current = None
    for n, line in enumerate(lines, 1):
        where = f"{path}:{n}"
        if line.startswith("##"):
            continue
        if line.startswith("@@ "):
            head = line[3:].split(" ", 1)
            if len(head) != 2 or not head[0].isdigit():
                problems.append(f"{where}: a topic line is '@@ NUMBER TITLE'")
                continue
            current = {"number": int(head[0]), "title": head[1].strip(), "lines": [], "where": where}
            topics.append(current)
            continue
        if current is None:
            continue
        if "\ufffd" in line or any(not (32 <= ord(c) < 127) for c in line):
            problems.append(f"{where}: only printable ASCII")
        current["lines"].append(line.rstrip())
    for i, t in enumerate(topics):
        while t["lines"] and not t["lines"][-1]:
            t["lines"].pop()
        expected = first + i
        if t["number"] != expected:
            problems.append(f"{t['where']}: topic {t['number']} where {expected} belongs")
        if not 1 <= len(t["title"]) <= TITLE_MAX:
            problems.append(f"{t['where']}: a title of 1 to {TITLE_MAX} characters")
        if not t["lines"]:
            problems.append(f"{t['where']}: topic {t['number']} has no text")
        width = PAGE_WIDTH if i < 2 and first == 0 else BOX_WIDTH
        for j, line in enumerate(t["lines"]):
            if len(line) > width:
                problems.append(f"{t['where']}: line {j + 1} of topic {t['number']} is longer than {width}")
        if i >= 2 and len(t["lines"]) > LINE_LIMIT:
            problems.append(f"{t['where']}: topic {t['number']} has more than {LINE_LIMIT} lines")
    if len(topics) > TOPIC_LIMIT:
        problems.append(f"{path}: more than {TOPIC_LIMIT} topics")
    return topics


def build(topics):
    out = bytearray()
    for t in topics:
        out += b"\0" + t["title"].encode("ascii") + b"\r\n"
        for line in t["lines"]:
            out += line.encode("ascii") + b"\r\n"
    return bytes(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    problems = []
    outputs = {}
    for index, first in FIRST_TOPIC.items():
        source = os.path.join(args.root, "share", "help", f"VRD72M_{index}.txt")
        if not os.path.exists(source):
            problems.append(f"{source}: missing")
            continue
        data = build(parse(source, first, problems))
        if len(data) > FILE_LIMIT:
            problems.append(f"{source}: {len(data)} bytes, more than {FILE_LIMIT}")
        outputs[os.path.join(args.root, "share", f"VRD72M_{index}.HLP")] = data
    for p in problems:
        print(p)
    if problems:
        return 1
    for path, data in outputs.items():
        if args.check:
            old = open(path, "rb").read() if os.path.exists(path) else None
            if old != data:
                print(f"{path}: not up to date; run tools/make_hlp.py")
                problems.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
