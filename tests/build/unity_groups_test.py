#!/usr/bin/env python3
"""Checks scripts/unity_groups.py: which small source files may share a unity group.

Each case writes a few files into a scratch folder, runs the script over them as one target and
compares the groups it makes ("a b" = a and b share a group, "a | b" = each on its own or apart).
"""
import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts',
                      'unity_groups.py')

# (what the case shows, {file: text}, expected grouping of the .cpp files in name order)
CASES = [
    ('files without shared names share a group',
     {'a.cpp': 'namespace { int A1() { return 1; } }\n',
      'b.cpp': 'static int B1() { return 2; }\n'},
     'a b'),
    ('a file-local function of one file and a call of the same name in the other: an overload '
     'would meet the call',
     {'a.cpp': 'namespace { int Fmt(int x) { return x; } }\n',
      'b.cpp': '#include "f.h"\nint Use() { return Fmt(2.0); }\n',
      'f.h': '#pragma once\ndouble Fmt(double x);\n'},
     'a | b'),
    ('the same file-local name in both files',
     {'a.cpp': 'namespace {\nstruct Row { int x; };\n}\n',
      'b.cpp': 'namespace {\n  struct Row { double y; };\n}\n'},
     'a | b'),
    ('a header of one file declares an overload of a function the other calls',
     {'a.cpp': '#include "wide.h"\nvoid A() {}\n',
      'b.cpp': '#include "narrow.h"\nint B() { return Pick(1); }\n',
      'wide.h': '#pragma once\nnamespace nk {\nint Pick(int);\n}\n',
      'narrow.h': '#pragma once\nnamespace nk {\nint Pick(double);\n}\n'},
     'a | b'),
    ('a function defined as its header declares it adds nothing',
     {'a.cpp': '#include "a.h"\nnamespace nk {\nint Twice(int value) { return 2 * value; }\n}\n',
      'b.cpp': '#include "a.h"\nint B() { return nk::Twice(3); }\n',
      'a.h': '#pragma once\nnamespace nk {\nint Twice(int v = 1);\n}\n'},
     'a b'),
    ('another overload beside the declared one is new',
     {'a.cpp': '#include "a.h"\nnamespace nk {\nint Twice(long v) { return 2 * v; }\n}\n',
      'b.cpp': '#include "a.h"\nint B() { return nk::Twice(3); }\n',
      'a.h': '#pragma once\nnamespace nk {\nint Twice(int v);\n}\n'},
     'a | b'),
    ('a member access meets no namespace-scope name; a class known by a forward declaration is '
     'the same class where a header defines it',
     {'a.cpp': '#include "list.h"\nint A() { return 1; }\n',
      'b.cpp': 'class TList;\nint B(TList* list, Row r) { return r.Count; }\n',
      'list.h': '#pragma once\nclass TList { int n; };\nint Count(const TList&);\n'},
     'a b'),
    ('a macro ends its group: nothing comes after it',
     {'a.cpp': '#define LIMIT 3\nint A() { return LIMIT; }\n',
      'b.cpp': 'int B() { return 4; }\n',
      'c.cpp': 'int C() { return 5; }\n'},
     'a | b c'),
    ('a macro of a header the other file does not include meets its identifier',
     {'a.cpp': '#include "m.h"\nint A() { return 1; }\n',
      'b.cpp': 'int Width = 3;\n',
      'm.h': '#pragma once\n#define Width 10\n'},
     'a | b'),
    ('after a file-scope using-directive come only files under the same one',
     {'a.cpp': 'using namespace nk;\nint A() { return 1; }\n',
      'b.cpp': 'int B() { return 2; }\n',
      'c.cpp': 'using namespace nk;\nint C() { return 3; }\n'},
     'a c | b'),
    ('a file whose using-directive comes after a declaration of its own does not follow one',
     {'a.cpp': 'using namespace nk;\nint A() { return 1; }\n',
      'b.cpp': 'int B0();\nusing namespace nk;\nint B() { return 2; }\n'},
     'a | b'),
    ('after a using-directive of a project namespace comes a file that looks up none of its '
     'names outside it: headers inside the namespace and qualified names are not affected',
     {'ns.h': '#pragma once\nnamespace nk {\nint Pick(int);\n}\n',
      'in.h': '#pragma once\n#include "ns.h"\nnamespace nk {\ninline int Twice() { return Pick(2); }\n}\n',
      'a.cpp': '#include "ns.h"\nusing namespace nk;\nint A() { return Pick(1); }\n',
      'b.cpp': '#include "in.h"\nint B() { return nk::Pick(2) + nk::Twice(); }\n'},
     'a b'),
    ('after a using-directive of a project namespace, a file or a header it reads first that '
     'looks up one of its names outside it comes apart (b through its header, c itself)',
     {'ns.h': '#pragma once\nnamespace nk {\nint Pick(int);\n}\n',
      'out.h': '#pragma once\nint Pick(long);\ninline int Thrice() { return Pick(3); }\n',
      'a.cpp': '#include "ns.h"\nusing namespace nk;\nint A() { return Pick(1); }\n',
      'b.cpp': '#include "out.h"\nint B() { return Thrice(); }\n',
      'c.cpp': 'long Pick(long);\nint C() { return int(Pick(2)); }\n'},
     'a | b | c'),
    ('an opaque enum declaration names the enum its defining header declares; a macro body is '
     'no declaration, but what it names counts as used',
     {'defs.h': '#pragma once\nenum TMode : int { mdA, mdB };\n',
      'fwd.h': '#pragma once\nenum TMode : int;\n#define FIELD(Name) \\\n  int Name() const { return Pick(); }\n',
      'a.cpp': '#include "fwd.h"\nint A(TMode m) { return int(m); }\n',
      'b.cpp': '#include "defs.h"\nint B() { return int(mdA) + Name; }\n',
      'c.cpp': 'namespace { int Pick() { return 3; } }\n'},
     'a b | c'),
    ('one name in the unnamed namespaces of two different named namespaces: neither file looks '
     'into the other\'s namespace',
     {'a.cpp': 'namespace nk::r10 {\nnamespace {\nint Title() { return 1; }\n}\nint A() { return Title(); }\n}\n',
      'b.cpp': 'namespace nk::r24 {\nnamespace {\nint Title(int k) { return k; }\n}\nint B() { return Title(2); }\n}\n'},
     'a b'),
    ('a name of a named namespace\'s unnamed one meets a use inside that namespace, a qualified '
     'call of a function and a using-declaration; a function of a named namespace outside an '
     'unnamed one meets any use (argument-dependent lookup)',
     {'r10.h': '#pragma once\nnamespace nk::r10 {\nint Title(int);\nextern int kWide;\n}\n',
      'a.cpp': 'namespace nk::r10 {\nnamespace {\nint Title(long) { return 1; }\nconstexpr int kWide = 3;\n}\n}\n',
      'b.cpp': 'namespace nk::r10 {\nint B() { return 2; }\nint Uses() { return B() + kWide; }\n}\n',
      'c.cpp': '#include "r10.h"\nint C() { return nk::r10::Title(2); }\n',
      'd.cpp': '#include "r10.h"\nusing nk::r10::kWide;\nint D() { return kWide; }\n',
      'e.cpp': 'namespace nk {\nstruct T {};\nint Pick(T) { return 1; }\n}\n',
      'f.cpp': 'namespace nk { struct T; }\nint Pick(const nk::T&, int = 0);\nint F(const nk::T& t) { return Pick(t); }\n'},
     'a e | b c f | d'),
    ('functions of one name in two namespaces that declare no class type: only calls inside '
     'each namespace or qualified by its name find them (no argument-dependent lookup can); a '
     'namespace with a class type, or a lambda, keeps its functions apart from any call',
     {'r04.h': '#pragma once\nnamespace nk::r04 {\nint Rows(int);\n}\n',
      'r10.h': '#pragma once\nnamespace nk::r10 {\nint Rows(int);\n}\n',
      'a.cpp': '#include "r04.h"\nnamespace nk::r04 {\nint Rows(int n) { return n; }\n}\n',
      'b.cpp': '#include "r10.h"\nnamespace nk::r10 {\nint Rows(int n) { return n + 1; }\nint B() { return Rows(2); }\n}\n',
      'c.cpp': '#include "r04.h"\nint C() { return nk::r04::Rows(3); }\n',
      'd.cpp': 'namespace nk::r24 {\nstruct Line {};\nint Rows(Line) { return 1; }\n}\n',
      'e.cpp': 'namespace nk::r31 {\nint Rows(long) { return 2; }\nint E() { auto f = [] { return 1; }; return f(); }\n}\n',
      'f.cpp': 'struct T { static int Rows(int); };\nint F() { return T::Rows(1); }\n'},
     'a b c | d | e | f'),
    ('a using-directive inside a namespace ends its group',
     {'a.cpp': 'namespace nk {\nusing namespace repo;\n}\nint A() { return 1; }\n',
      'b.cpp': 'int B() { return 2; }\n'},
     'a | b'),
    ('the same using-declaration in both files',
     {'a.cpp': 'using nk::Click;\nvoid A() { Click(); }\n',
      'b.cpp': 'using nk::Click;\nvoid B() { Click(); }\n'},
     'a b'),
    ('a using-declaration meets a call of the name in a file without it',
     {'a.cpp': 'using nk::Click;\nvoid A() { Click(); }\n',
      'b.cpp': 'void B() { Click(1); }\n'},
     'a | b'),
]


def groups_of(files):
    with tempfile.TemporaryDirectory() as top:
        listing = os.path.join(top, 'sources.txt')
        sources = sorted(f for f in files if f.endswith('.cpp'))
        for name, text in files.items():
            with open(os.path.join(top, name), 'w', encoding='utf-8') as f:
                f.write(text)
        with open(listing, 'w', encoding='utf-8') as f:
            f.writelines(f't\t{os.path.join(top, s)}\n' for s in sources)
        out = os.path.join(top, 'groups.txt')
        subprocess.run([sys.executable, SCRIPT, '12', top, listing, out,
                        os.path.join(top, 'inputs.txt')], check=True)
        groups = {}
        with open(out, encoding='utf-8') as f:
            for line in f:
                _, group, path = line.rstrip('\n').split('\t')
                name = os.path.splitext(os.path.basename(path))[0]
                groups.setdefault(name if group == '-' else group, []).append(name)
        return ' | '.join(sorted(' '.join(g) for g in groups.values()))


def main():
    failed = 0
    for what, files, expected in CASES:
        got = groups_of(files)
        if got != expected:
            print(f'FAIL: {what}: expected "{expected}", got "{got}"')
            failed += 1
    print(f'{len(CASES) - failed} of {len(CASES)} cases as expected')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
