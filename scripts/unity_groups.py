#!/usr/bin/env python3
"""Splits the sources of each target into unity groups that keep every file's meaning.

    unity_groups.py <group size> <source root> <list file> <groups file> <inputs file> [cache]

<list file> holds "<target>\t<source file>" lines in each target's source order. The script
writes "<target>\t<group>\t<file>" lines to <groups file> (group "-": compiled on its own) and
to <inputs file> every file it read (the sources and the project headers they include), which
CMake watches so that an edit of any of them makes the groups again. [cache] keeps what was
read of each file for the next run (a file whose time or size changed is read again).

A unity group compiles its files one after another in one translation unit, so each file sees
what the files before it declared and the headers they included. A file joins the open group of
its target only when nothing it would newly see can change a name it uses:
  - the names the group's files declare at namespace scope (anonymous namespace, `static`, or
    not) and the names the group's project headers declare that the file does not include itself
    are none of the identifiers the file and its newly read headers use, and the file declares
    none of the identifiers the group's files use (overload resolution and argument-dependent
    lookup can only change where a name meets another one);
  - a file that defines or undefines a macro, has a `#pragma` or a using-directive inside a
    namespace closes its group: it is compiled last in it;
  - after a file with a file-scope `using namespace N`, a file comes only when the names of N
    (as the unit's files and headers declare them) are none it and the headers it reads first (that the group
    has not read yet) look up outside N: names qualified by a class or namespace, and names used
    inside N, are found before the directive counts; a file that starts with the same directive
    (before any declaration of its own) counts only for its headers; for a namespace the project
    does not declare, only files that start with the same directive come.
The project's headers are read, the system's and Qt's are not: they are the same for every file.
Names are over-collected (any identifier counts as used, every namespace-scope declaration as
declared, whatever its namespace), so the check can only make groups smaller, never let a
meaning change through. Free operators are left to the headers of their types.
"""
import hashlib
import os
import pickle
import re
import sys

TOKEN = re.compile(r'''
    (?P<ws>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
  | (?P<str>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<chr>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*')
  | (?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<id>[A-Za-z_]\w*)
  | (?P<punct>::|->|.)
''', re.VERBOSE | re.DOTALL)
DIRECTIVE = re.compile(r'^[ \t]*#[ \t]*(\w+)((?:[^\n\\]|\\\n|\\.)*)', re.MULTILINE)
INCLUDE = re.compile(r'\s*"([^"]+)"')
TAG = {'class', 'struct', 'union', 'enum'}


class Unit:
    """What one file declares, uses and includes."""

    def __init__(self):
        self.declared = set()   # names declared at namespace scope
        self.declarations = set()  # (namespace, name, parameter types or None) of each
        self.used = set()       # every identifier
        self.includes = []      # quoted includes, as written
        self.closes = False     # changes what follows it (macro, pragma)
        self.macros = set()     # the macros it defines
        self.forward = set()    # the classes it declares without defining them
        self.directives = set()  # namespaces of its file-scope using-directives
        self.directive_paths = set()  # the same, by their whole names
        self.used_at = {}        # namespace path ('' global): the identifiers used inside it
        self.where = {}          # identifier: the namespace paths of its unqualified uses ('*':
        #                          named by a using-declaration or a macro body: anywhere)
        self.qualified = {}      # identifier used after a class or namespace qualifier: the
        #                          qualifiers' last names ('>' after a template's arguments)
        self.typed = set()       # namespace paths a class, enum or lambda is declared in
        self.namespaces = set()  # every name a namespace of the file has
        self.directives_first = True  # the using-directives come before any other declaration
        self.in_namespace = {}   # last part of a namespace's name: the names declared in it


def scan(text):
    unit = Unit()

    def directive(m):
        name = m.group(1)
        if name == 'include':
            inc = INCLUDE.match(m.group(2))
            if inc:
                unit.includes.append(inc.group(1))
        elif name in ('define', 'undef') or (name == 'pragma' and m.group(2).strip() != 'once'):
            unit.closes = True
            macro = re.match(r'\s*(\w+)', m.group(2))
            if name == 'define' and macro:
                unit.macros.add(macro.group(1))
                # what a macro's body names is used where it is expanded
                for name in re.findall(r'[A-Za-z_]\w*', m.group(2)):
                    unit.used.add(name)
                    unit.where.setdefault(name, set()).add('*')
        return '\n'
    text = DIRECTIVE.sub(directive, text)
    tokens = []
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        if kind in ('ws', 'comment'):
            continue
        if kind in ('raw', 'str', 'chr'):
            tokens.append('"')
        elif kind == 'num':
            tokens.append('0')
        else:
            tokens.append(m.group())
    previous, before = '', ''
    path = []        # per open brace: the namespace it opens, or None
    statement = []
    for t in tokens:
        # a member named after '.' or '->' is looked up in its class, not where the file is
        if (t[0].isalpha() or t[0] == '_') and previous not in ('.', '->'):
            unit.used.add(t)
            # where an unqualified name is looked up first: its namespace (a name qualified by
            # a leading '::' in the global one; one qualified by a class or namespace there only)
            qualified = previous == '::' and (before[:1].isalnum() or before[:1] == '_'
                                              or before == '>')
            if qualified:
                unit.qualified.setdefault(t, set()).add(before)
            else:
                space = '' if previous == '::' else '::'.join(x for x in path if x)
                unit.used_at.setdefault(space, set()).add(t)
                unit.where.setdefault(t, set()).add(space)
        # a class type of a namespace makes its functions reachable by argument-dependent
        # lookup: a class, union or enum (not a template's type parameter), or a lambda
        if (t in TAG and not (t == 'class' and previous in ('<', ','))) or \
                (previous == ']' and t in ('(', '{', 'mutable', '->')):
            unit.typed.add('::'.join(x for x in path if x))
        if t == '{':
            if statement[:1] == ['namespace'] or statement[:2] == ['inline', 'namespace']:
                path.append(''.join(x for x in statement if x not in ('namespace', 'inline'))
                            or '(anonymous)')
                unit.namespaces |= set(path[-1].split('::'))
            else:
                path.append(None)
            statement = []
        elif t == '}':
            if path:
                path.pop()
            statement = []
        elif t == ';':
            if statement[:1] == ['using'] and statement[1:2] != ['namespace']:
                # a using-declaration (or alias) brings its name wherever it stands
                ids = [x for x in statement if x[0].isalpha() or x[0] == '_']
                if ids:
                    unit.where.setdefault(ids[-1], set()).add('*')
            statement = []
        else:
            statement.append(t)
        previous, before = t, previous
    declarations(tokens, unit)
    return unit


def declarations(tokens, unit):
    """Collects the names declared at namespace scope (also inside `extern "C" {}`)."""
    scopes = []            # True for a namespace-like brace, False for any other
    spaces = []            # the namespace each brace opens ('' for other braces)
    statement = []
    seen_other = False     # a declaration other than a using-directive has been met
    for t in tokens:
        at_namespace = all(scopes)
        if t == '{':
            if at_namespace:
                is_namespace = (statement[:1] == ['namespace'] or
                                statement[:2] in (['inline', 'namespace'], ['extern', '"']))
                if statement and statement[0] == 'enum' and 'class' not in statement[:2] \
                        and 'struct' not in statement[:2]:
                    scopes.append('enum')
                else:
                    scopes.append(is_namespace)
                space = ''
                if is_namespace and statement[0] != 'extern':
                    space = ''.join(x for x in statement if x not in ('namespace', 'inline'))
                if is_namespace and statement[0] != 'extern' and not space:
                    space = '(anonymous)'
                spaces.append(space)
                if not is_namespace:
                    name_of(statement, unit, current(spaces))
                seen_other = True
            else:
                scopes.append(False)
                spaces.append('')
            statement = []
        elif t == '}':
            if scopes:
                scopes.pop()
                spaces.pop()
            statement = []
        elif t == ';':
            if at_namespace and statement:
                if statement[:2] == ['using', 'namespace']:
                    if scopes:
                        # a directive inside a namespace reaches that namespace in the files
                        # after this one: nothing may follow
                        unit.closes = True
                        seen_other = True
                    else:
                        unit.directives.add(''.join(statement[2:]).split('::')[-1])
                        unit.directive_paths.add(''.join(statement[2:]).lstrip(':'))
                        if seen_other:
                            unit.directives_first = False
                elif len(statement) == 2 and statement[0] in TAG:
                    seen_other = True   # a forward declaration names what is declared elsewhere
                    unit.forward.add(statement[1])
                elif statement[0] == 'enum' and ':' in statement:
                    seen_other = True   # so does an opaque enum declaration (enum [class] E : T;)
                    named = [x for x in statement[1:statement.index(':')] if x not in TAG]
                    if len(named) == 1:
                        unit.forward.add(named[0])
                else:
                    if statement[0] != 'using':
                        seen_other = True
                    name_of(statement, unit, current(spaces))
            statement = []
        elif scopes and scopes[-1] == 'enum':
            # an unscoped enum's enumerators are names of the enclosing namespace
            if t not in (',', '=') and (not statement or statement[-1] == ','):
                if t[0].isalpha() or t[0] == '_':
                    declare(unit, current(spaces[:-1]), t)
            statement.append(t)
        elif at_namespace:
            statement.append(t)


def parameters(s):
    """The parameter types of a declarator starting at its '(': each parameter's tokens without
    its default value and without its name (the last identifier of a parameter of two or more
    identifiers; a misjudged one only makes two declarations of one function look different)."""
    params, param, depth, skipping = [], [], 0, False
    for t in s[1:]:
        if t in ('(', '<', '['):
            depth += 1
        elif t in (')', '>', ']'):
            if depth == 0:
                params.append(param)
                break
            depth -= 1
        if depth == 0 and t == ',':
            params.append(param)
            param, skipping = [], False
            continue
        if depth == 0 and t == '=':
            skipping = True
        if not skipping:
            param.append(t)
    out = []
    for p in params:
        ids = [t for t in p if t[0].isalpha() or t[0] == '_']
        if len(ids) >= 2 and p and p[-1] == ids[-1]:
            p = p[:-1]
        out.append(' '.join(p))
    return tuple(out)


def current(spaces):
    """The namespace a declaration is in: the path of its named and anonymous namespaces."""
    return '::'.join(x for x in spaces if x)


def declare(unit, space, name, signature=None):
    unit.declared.add(name)
    unit.declarations.add((space, name, signature))
    named = [x for x in space.split('::') if x and x != '(anonymous)']
    unit.in_namespace.setdefault(named[-1] if named else '', set()).add(name)


def name_of(s, unit, space):
    if not s:
        return
    if s[0] == 'template':
        depth = 0
        for i, t in enumerate(s):
            if t == '<':
                depth += 1
            elif t == '>':
                depth -= 1
                if depth == 0:
                    s = s[i + 1:]
                    break
        if not s:
            return
    if s[0] == 'using':
        if len(s) > 1 and s[1] == 'namespace':
            return
        elif '=' in s:
            declare(unit, space, s[1], ('using',) + tuple(s[2:]))   # an alias
        elif len(s) > 1:
            declare(unit, space, s[-1], ('using',) + tuple(s[1:]))  # a using-declaration
        return
    if s[0] == 'namespace':
        if len(s) > 1:
            declare(unit, space, s[1])    # namespace alias
        return
    if s[0] == 'typedef':
        ids = [t for t in s if t[0].isalpha() or t[0] == '_']
        if ids:
            declare(unit, space, ids[-1])
        return
    for i, t in enumerate(s):
        if t in TAG:
            j = i + 1
            while j < len(s) and s[j] in ('class', 'struct', '[', '[', 'alignas'):
                j += 1
            if j < len(s) and (s[j][0].isalpha() or s[j][0] == '_'):
                if j + 1 >= len(s) or s[j + 1] != '::':
                    declare(unit, space, s[j])
            if s[-1] in (')',) or '(' not in s:
                return
            break
    # a function: the identifier before the first '(' at depth 0, after at least one type token
    depth = 0
    for i, t in enumerate(s):
        if t == '<':
            depth += 1
        elif t == '>':
            depth -= 1
        elif depth <= 0 and t in ('(', '=', '[', '{', ',', ':'):
            if t == ':' and i > 0:
                break
            if i >= 2 and (s[i - 1][0].isalpha() or s[i - 1][0] == '_') and s[i - 2] != '::':
                if s[i - 2] == 'operator' or s[i - 1] == 'operator':
                    return
                declare(unit, space, s[i - 1], parameters(s[i:]) if t == '(' else None)
            return
    ids = [t for t in s if t[0].isalpha() or t[0] == '_']
    if len(ids) >= 2 and (s[-1][0].isalpha() or s[-1][0] == '_') and (len(s) < 2 or s[-2] != '::'):
        declare(unit, space, s[-1])       # a variable without initializer


class Tree:
    def __init__(self, root):
        self.root = root
        self.units = {}
        self.closure = {}
        self.cache = {}   # path: ((mtime, size), Unit) of an earlier run
        self.spaces = {}
        self._typed = None
        self._namespaces = None

    def unit(self, path):
        if path not in self.units:
            st = os.stat(path)
            stamp = (st.st_mtime_ns, st.st_size)
            known = self.cache.get(path)
            if known and known[0] == stamp:
                self.units[path] = known[1]
            else:
                with open(path, encoding='utf-8', errors='replace') as f:
                    self.units[path] = scan(f.read())
                self.cache[path] = (stamp, self.units[path])
        return self.units[path]

    def typed(self):
        """The namespace paths in which a file of the project declares a class type."""
        if self._typed is None:
            self._typed = set().union(*(u.typed for u in self.units.values()))
        return self._typed

    def namespaces(self):
        """The names of the project's namespaces, and std."""
        if self._namespaces is None:
            self._namespaces = {'std'}.union(*(u.namespaces for u in self.units.values()))
        return self._namespaces

    def names_in(self, spaces):
        """Every name declared in one of the namespaces (known by the last part of their name)."""
        key = frozenset(spaces)
        if key not in self.spaces:
            self.spaces[key] = self._names_in(key)
        return self.spaces[key]

    def _names_in(self, spaces):
        names = set()
        for unit in self.units.values():
            for space in spaces:
                names |= unit.in_namespace.get(space, set())
        return names

    def resolve(self, path, inc):
        for base in (os.path.dirname(path), self.root, os.path.join(self.root, 'tests')):
            p = os.path.normpath(os.path.join(base, inc))
            if os.path.isfile(p):
                return p
        return None

    def headers(self, path):
        """The project headers a file includes, directly or not."""
        if path in self.closure:
            return self.closure[path]
        self.closure[path] = frozenset()  # an include cycle stops here
        found = set()
        for inc in self.unit(path).includes:
            p = self.resolve(path, inc)
            if p and p != path:
                found.add(p)
                found |= self.headers(p)
        self.closure[path] = frozenset(found)
        return self.closure[path]


class Group:
    def __init__(self):
        self.files = []
        self.declarations = set()
        self.used = set()
        self.where = {}
        self.qualified = {}
        self.headers = set()
        self.directives = set()
        self.directive_paths = set()
        self.closed = False


def header_names(tree, headers):
    """The names and macros the headers declare."""
    return set().union(*(tree.unit(h).declared | tree.unit(h).macros for h in headers))


def local_declarations(tree, path):
    """The declarations of a source file other than its own headers' (a function defined as
    declared adds nothing; another overload of it, or a name of its own, does)."""
    known = set().union(*(tree.unit(h).declarations for h in tree.headers(path)))
    return tree.unit(path).declarations - known


def repeatable(declaration):
    """A using-declaration or alias, which two files may both make: the second changes nothing."""
    return declaration[2] is not None and declaration[2][:1] == ('using',)


def fits(tree, group, path, size):
    if group.closed or len(group.files) >= size:
        return False
    unit = tree.unit(path)
    own = tree.headers(path)
    new_headers = own - group.headers
    uses_new = set().union(*(tree.unit(h).used for h in new_headers))
    if group.directives:
        # The group's using-directives reach this file and the headers it reads first: none of
        # them may use a name of a nominated namespace outside that namespace (inside it, its
        # own names are found before the global scope's), unless the file makes the same
        # directive before any declaration of its own.
        # the names of a namespace the unit would hold: those its files and headers declare
        unit_files = group.headers | own | set(group.files) | {path}
        for space in group.directive_paths:
            names = set().union(*(tree.unit(f).in_namespace.get(space.split('::')[-1], set())
                                  for f in unit_files))
            readers = set(new_headers)
            if not (space in unit.directive_paths and unit.directives_first):
                if not any(space.split('::')[-1] in tree.unit(f).in_namespace for f in unit_files):
                    return False   # a namespace the project does not declare: names unknown
                readers.add(path)
            if uses_outside(tree, readers, space) & names:
                return False
    mine = local_declarations(tree, path)
    seen = {d for d in group.declarations if not (repeatable(d) and d in mine)}
    # a class the file knows by a forward declaration is the same class when a header of the
    # group defines it
    known = unit.forward.union(*(tree.unit(h).forward for h in own))
    for h in group.headers - own:
        seen |= {d for d in tree.unit(h).declarations if d[1] not in known}
        seen |= {('', m, None) for m in tree.unit(h).macros if m not in known}
    where, qualified = dict(unit.where), {}
    for u in [unit] + [tree.unit(h) for h in new_headers]:
        if u is not unit:
            for name, paths in u.where.items():
                where[name] = where.get(name, set()) | paths
        merge(qualified, u.qualified)
    directives = group.directive_paths | unit.directive_paths
    typed, spaces = tree.typed(), tree.namespaces()
    if any(reaches(d, where, qualified, directives, typed, spaces) for d in seen):
        return False
    # what the file declares after the group's code meets it only through argument-dependent
    # lookup at a template's instantiation, or as a name of the namespace the code is in
    new = {d for d in mine if not (repeatable(d) and d in group.declarations)}
    return not any(reaches(d, group.where, group.qualified, directives, typed, spaces) for d in new)


def merge(into, qualified):
    """Adds the qualifiers of `qualified` (identifier: qualifiers) to `into`."""
    for name, qualifiers in qualified.items():
        into[name] = into.get(name, set()) | qualifiers


def reaches(declaration, where, qualified, directives, typed=None, spaces=None):
    """Whether code using the names as `where` (identifier: namespace paths of its unqualified
    uses) and `qualified` (identifier: its qualifiers) tell could find the declaration
    (namespace path, name, signature).
    A name of the global namespace, or a function of a named one that declares a class type
    (argument-dependent lookup: `typed` holds the namespaces that do, all when None), is found
    by any use; a class, variable or constant of a named namespace, a function of one without
    class types, and anything in an unnamed namespace inside a named one, only by uses inside
    that named namespace, under a using-directive for it, or through a using-declaration; a
    function there also by a use qualified by its namespace's name or by a name that is no
    namespace's (`spaces`, the project's namespace names and std: a class, or anything when
    None)."""
    space, name, signature = declaration
    paths = where.get(name, ())
    parts = space.split('::') if space else []
    named = []
    for part in parts:
        if part == '(anonymous)':
            break
        named.append(part)
    unnamed = len(named) < len(parts)
    function = signature is not None and signature[:1] != ('using',)
    if not named or (function and not unnamed and (typed is None or space in typed)):
        return bool(paths) or name in qualified
    inside = '::'.join(named)
    if function and any(spaces is None or q == named[-1] or q not in spaces
                        for q in qualified.get(name, ())):
        return True
    if '*' in paths:
        return True
    if paths and any(d == inside or inside.startswith(d + '::') for d in directives):
        return True
    return any(p == inside or p.startswith(inside + '::') for p in paths)


def uses_outside(tree, headers, space):
    """The identifiers the headers use outside the namespace `space` and those inside it."""
    found = set()
    for h in headers:
        for at, names in tree.unit(h).used_at.items():
            if at != space and not at.startswith(space + '::'):
                found |= names
    return found


def add(tree, group, path):
    unit = tree.unit(path)
    own = tree.headers(path)
    group.files.append(path)
    group.declarations |= local_declarations(tree, path)
    group.used |= unit.used.union(*(tree.unit(h).used for h in own))
    for u in [unit] + [tree.unit(h) for h in own]:
        for name, paths in u.where.items():
            group.where[name] = group.where.get(name, set()) | paths
        merge(group.qualified, u.qualified)
    group.headers |= own
    group.closed = unit.closes
    group.directives |= unit.directives
    group.directive_paths |= unit.directive_paths


def main():
    size, root, listing, out_groups, out_inputs = sys.argv[1:6]
    cache = sys.argv[6] if len(sys.argv) > 6 else None
    size = int(size)
    tree = Tree(os.path.abspath(root))
    with open(__file__, 'rb') as f:
        version = hashlib.sha1(f.read()).hexdigest()   # a changed script reads every file again
    if cache and os.path.exists(cache):
        try:
            with open(cache, 'rb') as f:
                kept_version, kept = pickle.load(f)
            if kept_version == version:
                tree.cache = kept
        except Exception:
            tree.cache = {}
    targets = {}
    with open(listing, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if line:
                target, path = line.split('\t')
                targets.setdefault(target, []).append(path)
    for files in targets.values():
        for path in files:
            tree.headers(path)   # reads every file first, so that names_in() knows them all
    lines = []
    for target, files in targets.items():
        groups = []
        for path in files:
            for g in groups:
                if fits(tree, g, path, size):
                    add(tree, g, path)
                    break
            else:
                g = Group()
                add(tree, g, path)
                groups.append(g)
        for i, g in enumerate(groups):
            label = str(i) if len(g.files) > 1 else '-'
            lines += [f'{target}\t{label}\t{p}\n' for p in g.files]
    with open(out_groups, 'w', encoding='utf-8') as f:
        f.writelines(lines)
    with open(out_inputs, 'w', encoding='utf-8') as f:
        f.writelines(sorted(p + '\n' for p in tree.units))
    if cache:
        with open(cache, 'wb') as f:
            pickle.dump((version, {p: tree.cache[p] for p in tree.units}), f)


if __name__ == '__main__':
    main()
