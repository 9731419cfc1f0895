#!/usr/bin/env python3
"""Checks that every shared name has one home: no constant, enumerator, macro or inline
function is defined in two headers of src/ (a file that includes both would not compile, and
two copies drift apart). Run by the test suite:  python3 tools/check_shared_names.py SOURCE_DIR

Names are compared with their namespace: the same name in two namespaces is two names. Inline
functions are compared with their parameter lists, so overloads are not doubles. Prints every
double with both places and exits 1 when there is one.
"""
import os
import re
import sys


def strip(text):
    """The text without comments, string and character literals (kept as blanks, lines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(''.join(ch if ch == '\n' else ' ' for ch in text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(')' + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(''.join(ch if ch == '\n' else ' ' for ch in text[i:j]))
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(c + ' ' * max(0, j - i - 1) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


DECL = re.compile(
    r'(?:^|[;}])\s*(?:template\s*<[^;{}]*>\s*)?(?:(?:inline|static|extern)\s+)*'
    r'(?:constexpr|const)\s+[\w:<>,\s\*&]+?\b(\w+)\s*(?:\[[^\]]*\]\s*)*(?:=|$)')
FUNCTION_HEAD = re.compile(
    r'(?:^|[;}])\s*(?:template\s*<[^;{}]*>\s*)?(?:(?:static|inline|constexpr|\[\[nodiscard\]\])\s+)*'
    r'(?P<kind>inline|constexpr)\s+(?:(?:static|inline|constexpr)\s+)*[\w:<>,\s\*&]+?'
    r'\b(?P<name>\w+)\s*\((?P<params>[^;{}]*)\)\s*(?:const\s*)?(?:noexcept\s*)?$')
TOKEN = re.compile(r'\bnamespace\s+(?P<ns>[\w:]*)\s*\{|\benum\b(?P<enum>[^;{}]*)\{|\{|\}')


def names_of(path):
    """(key, line) of every name the header defines at namespace scope."""
    text = strip(open(path, encoding='utf-8', errors='replace').read())
    found = []

    def line_at(offset):
        return text.count('\n', 0, offset) + 1

    for m in re.finditer(r'^[ \t]*#[ \t]*define[ \t]+(\w+)', text, re.M):
        found.append(('macro ' + m.group(1), line_at(m.start())))
    # The scopes from the outside in: ('ns', name, parts) for a namespace, ('enum',) and
    # ('other',) for any other brace.
    stack = []

    def at_namespace_scope():
        return all(entry[0] == 'ns' for entry in stack)

    def namespace_path():
        path_parts = []
        for entry in stack:
            if entry[0] == 'ns':
                path_parts.extend(entry[1])
        return tuple(path_parts)

    last = 0
    for m in list(TOKEN.finditer(text)) + [None]:
        segment = text[last:m.start() if m else len(text)]
        if at_namespace_scope():
            ns = namespace_path()
            for d in DECL.finditer(';' + segment):
                found.append(('constant ' + '::'.join(ns + (d.group(1),)),
                              line_at(last + d.start(1) - 1)))
            if m is None:
                break
            tok = m.group(0)
            if tok == '{' and m.group('ns') is None and m.group('enum') is None:
                f = FUNCTION_HEAD.search(';' + segment)
                if f:
                    params = re.sub(r'\s+', ' ', f.group('params')).strip()
                    params = ','.join(re.sub(r'\s*=.*$', '', p).strip() for p in params.split(','))
                    found.append(('function ' + '::'.join(ns + (f.group('name'),)) + '(' + params + ')',
                                  line_at(last + f.start('name') - 1)))
        if m is None:
            break
        tok = m.group(0)
        if m.group('ns') is not None:
            name = m.group('ns') or '(anonymous in ' + path + ')'
            stack.append(('ns', tuple(name.split('::'))))
        elif m.group('enum') is not None:
            head = m.group('enum')
            scoped = re.match(r'\s*(class|struct)\b', head) is not None
            if not scoped and at_namespace_scope():
                ns = namespace_path()
                close = text.find('}', m.end())
                body = text[m.end():close if close >= 0 else len(text)]
                for e in re.finditer(r'(?:^|,)\s*(\w+)\s*(?:=[^,]*)?', body):
                    found.append(('enumerator ' + '::'.join(ns + (e.group(1),)),
                                  line_at(m.end() + e.start(1))))
            stack.append(('enum',))
        elif tok == '{':
            stack.append(('other',))
        elif stack:
            stack.pop()
        last = m.end()
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    src = os.path.join(root, 'src')
    homes = {}
    for folder, _, files in os.walk(src):
        for f in sorted(files):
            if not f.endswith('.h'):
                continue
            path = os.path.join(folder, f)
            rel = os.path.relpath(path, src)
            seen = set()
            for key, line in names_of(path):
                if key in seen:
                    continue
                seen.add(key)
                homes.setdefault(key, []).append((rel, line))
    doubles = {k: v for k, v in homes.items() if len(v) > 1}
    for key in sorted(doubles):
        places = ', '.join(f'src/{p}:{l}' for p, l in doubles[key])
        print(f'{key} is defined in more than one header: {places}')
    if doubles:
        print(f'{len(doubles)} name(s) without one home')
        return 1
    print('Every constant, enumerator, macro and inline function of the headers has one home.')
    return 0


if __name__ == '__main__':
    sys.exit(main())
