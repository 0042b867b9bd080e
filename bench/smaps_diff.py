#!/usr/bin/env python3
"""Where a program's resident memory goes beside another's, mapping by mapping.

    smaps_diff.py BASE.smaps OURS.smaps [--kinds]

Groups each /proc/PID/smaps by what a mapping holds (a library's text, read-only data, data and the
anonymous pages right after it, the heap, other anonymous pages, the stack) and prints the resident
KiB of each group in both and their difference, largest first. The memory bench writes both files
when NEXOLT_BENCH_SMAPS names a folder.
"""
import re
import sys
from collections import defaultdict

HEADER = re.compile(r'^([0-9a-f]+)-([0-9a-f]+) (\S{4}) \S+ \S+ \d+\s*(.*)$')


def groups(path, by_kind):
    sizes = defaultdict(int)
    previous_file, previous_end = None, None
    key = None
    with open(path) as smaps:
        for line in smaps:
            header = HEADER.match(line)
            if header:
                start, end, perms, name = int(header[1], 16), int(header[2], 16), header[3], header[4].strip()
                if name.startswith('/'):
                    short = name.rsplit('/', 1)[-1]
                    kind = {'r-xp': 'text', 'r--p': 'rodata', 'rw-p': 'data'}.get(perms, perms)
                    key = (short, kind)
                    previous_file = short
                elif name == '' and previous_file and start == previous_end and 'w' in perms:
                    key = (previous_file, 'bss')
                else:
                    key = (name or 'anon', perms if name == '' else '')
                    previous_file = None
                previous_end = end
                continue
            if line.startswith('Rss:'):
                kib = int(line.split()[1])
                sizes[key if by_kind else key[0]] += kib
    return sizes


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith('--')]
    by_kind = '--kinds' in sys.argv
    base, ours = groups(arguments[0], by_kind), groups(arguments[1], by_kind)
    rows = [(ours.get(k, 0) - base.get(k, 0), k) for k in set(base) | set(ours)]
    rows.sort(key=lambda row: -abs(row[0]))
    print(f'{"base KiB":>9} {"ours KiB":>9} {"diff":>7}  mapping')
    for diff, k in rows:
        if diff:
            name = ' '.join(k) if isinstance(k, tuple) else k
            print(f'{base.get(k, 0):9} {ours.get(k, 0):9} {diff:+7}  {name}')
    print(f'{sum(base.values()):9} {sum(ours.values()):9} {sum(ours.values()) - sum(base.values()):+7}  total')


main()
