#!/usr/bin/env python3
"""Lists places in the screens, the toolkit and vrdtool that state again a
fact the field catalogue (src/data/catalogue.cpp) declares: a bound, step,
width, offset or scale of its rules (numbers of 20 and more, where smaller
ones are rows and columns too often to tell), a unit text, or the message
of one of its named choices. A row is a place to look, not a verdict:
a message can be shown for another reason than the setting's value.

Run it from the top of the tree: ./tools/facts_twice.py
"""
import glob
import re
import sys

catalogue = open('src/data/catalogue.cpp').read()
numbers, units, messages = {}, set(), {}
for m in re.finditer(r'constexpr Rules (\w+)\{([^;]*)\};', catalogue, re.S):
    for key, value in re.findall(r'\.(min|max|step|width|offset|scale)\s*=\s*(\d+)', m.group(2)):
        if int(value) >= 20:
            numbers.setdefault(int(value), []).append(f'{m.group(1)}.{key}')
    units.update(u for u in re.findall(r'\.unit\s*=\s*"([^"]+)"', m.group(2)) if len(u) > 1)
for m in re.finditer(r'constexpr Choice (\w+)\[\] = \{(.*?)\};', catalogue, re.S):
    for message in re.findall(r'\{[^{}]*?"\w+",\s*(\d{2,})', m.group(2)):
        messages.setdefault(int(message), []).append(m.group(1))

bound = re.compile(r'(number_in_range|clamp|min|max|[<>]=?|==)\s*\(?[^()]{0,20}$')
found = 0
for path in sorted(p for d in ('src/screens', 'src/ui', 'src/tool') for p in glob.glob(d + '/**/*.cpp', recursive=True)):
    for n, line in enumerate(open(path, encoding='utf-8'), 1):
        code = line.split('//')[0]
        says = []
        for m in re.finditer(r'(?<![\w.])(\d+)(?![\w.])', code):
            v = int(m.group(1))
            if v in numbers and bound.search(code[:m.start()]):
                says.append(f'{v} as {", ".join(numbers[v])}')
        for m in re.finditer(r'msg\(', code):
            for v in map(int, re.findall(r'\b(\d{2,})\b', code[m.end():].split(';')[0])):
                if v in messages:
                    says.append(f'message {v} of {", ".join(messages[v])}')
        says += [f'unit "{u}"' for u in units if f'"{u}"' in code]
        if says:
            found += 1
            print(f'{path}:{n}: {"; ".join(says)}: {line.strip()[:100]}')
print(f'{found} places', file=sys.stderr)
