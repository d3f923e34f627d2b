#!/usr/bin/env python3
"""Splits the sources of one target into unity groups that keep each file's meaning.

    unity_groups.py <group size> <file>...

Prints one line "<group>|<file>" per file. Files whose file-local names (anonymous-namespace and
static functions, variables, types and aliases declared at the start of a line) meet in no other
file of the group share a group of at most <group size> files; a file that defines a macro gets a
group of its own (group "-", compiled alone), as its macro would reach the files after it.
The names are over-collected (every declaration starting a line counts), never under-collected
for the code's layout, so two files of a group cannot both define the same file-local name.
"""
import re
import sys

DECL = [
    # struct / class / enum / union Name
    re.compile(r'^(?:template\s*<.*>\s*)?(?:static\s+|inline\s+|constexpr\s+|const\s+)*'
               r'(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)'),
    # using Name = ...
    re.compile(r'^using\s+(\w+)\s*='),
    # ... Name(   (functions)
    re.compile(r'^(?!return\b)[\w:<>,\s\*&\[\]]*?[\s\*&>](\w+)\s*\('),
    # ... Name = / { / ; / [   (variables)
    re.compile(r'^(?!return\b)[\w:<>,\s\*&]*?[\s\*&>](\w+)\s*(?:\[[^\]]*\]\s*)*(?:=|\{|;)'),
]
MACRO = re.compile(r'^\s*#\s*define\s+(\w+)')


def names_of(path):
    names = set()
    has_macro = False
    with open(path, encoding='utf-8', errors='replace') as f:
        for line in f:
            if MACRO.match(line):
                has_macro = True
                continue
            if not line or line[0] in ' \t\n}#/' or line.startswith('namespace'):
                continue
            if line.startswith('using ') and not DECL[1].match(line):
                continue  # a using-declaration or -directive may repeat
            for pattern in DECL:
                m = pattern.match(line)
                if m:
                    names.add(m.group(1))
                    break
    return names, has_macro


def main():
    size = int(sys.argv[1])
    groups = []  # [names, files]
    for path in sys.argv[2:]:
        names, has_macro = names_of(path)
        if has_macro:
            print(f'-|{path}')
            continue
        for g in groups:
            if len(g[1]) < size and not (g[0] & names):
                g[0] |= names
                g[1].append(path)
                break
        else:
            groups.append([set(names), [path]])
    for i, (_, files) in enumerate(groups):
        for path in files:
            print(f'{i}|{path}')


if __name__ == '__main__':
    main()
