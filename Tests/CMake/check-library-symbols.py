#!/usr/bin/env python3
"""Fails when a library of ours needs a symbol that only a library it does not
declare defines: a link that works only because something else pulls the
other library in, or in an order that happens to suit.

Usage: check-library-symbols.py <library-links.txt>

The file (written at configure time, cmake/OvanaTargets.cmake) has one line
per library: name, type, declared targets (';'-separated), files. A symbol
that none of our libraries defines comes from the system's libraries and is
not judged here.
"""
import concurrent.futures
import os
import subprocess
import sys

# nm letters of undefined symbols; a weak undefined one (w, v) may stay unresolved.
UNDEFINED = "U"
MAY_BE_MISSING = "wv"
SHOWN_PER_PAIR = 3
# The global operators new and delete: the C++ runtime defines them too, so a
# library that uses them needs no library of ours for them.
REPLACEABLE_PREFIXES = ("_Znw", "_Zna", "_Zdl", "_Zda")


def read_libraries(path):
    libraries = {}
    for line in open(path):
        fields = line.rstrip("\n").split("\t")
        if len(fields) != 4:
            continue
        name, kind, declared, files = fields
        libraries[name] = {
            "kind": kind,
            "declared": [d for d in declared.split(";") if d],
            "files": [f for f in files.split(";") if f],
        }
    return libraries


def read_symbols(files):
    """(defined, undefined) global symbols of the files, each a set of mangled names."""
    output = subprocess.run(["nm", "-P", "-g"] + files, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            check=True).stdout.decode("utf-8", "replace")
    defined, undefined = set(), set()
    for line in output.splitlines():
        parts = line.split()
        # Member headers ("libx.a[y.o]:") have one field.
        if len(parts) < 2 or line.endswith(":"):
            continue
        symbol, letter = parts[0], parts[1]
        if letter == UNDEFINED:
            if not symbol.startswith(REPLACEABLE_PREFIXES):
                undefined.add(symbol)
        elif letter not in MAY_BE_MISSING:
            defined.add(symbol)
    return defined, undefined - defined


def closure(libraries, name):
    seen, pending = set(), [name]
    while pending:
        current = pending.pop()
        if current in seen or current not in libraries:
            continue
        seen.add(current)
        pending.extend(libraries[current]["declared"])
    return seen


def demangle(symbols):
    result = subprocess.run(["c++filt"], input="\n".join(symbols).encode(), stdout=subprocess.PIPE)
    return result.stdout.decode("utf-8", "replace").splitlines()


def main():
    libraries = read_libraries(sys.argv[1])
    built = {name: info for name, info in libraries.items() if info["files"]}
    if not built:
        print("no libraries in %s" % sys.argv[1])
        return 1
    missing = sorted(f for info in built.values() for f in info["files"] if not os.path.exists(f))
    if missing:
        print("not built: " + " ".join(missing))
        return 1
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        symbols = dict(zip(built, pool.map(lambda name: read_symbols(built[name]["files"]), built)))
    definers = {}
    for name, (defined, _) in symbols.items():
        for symbol in defined:
            definers.setdefault(symbol, []).append(name)

    problems = []
    for name in sorted(built):
        reachable = closure(libraries, name)
        # An object library's objects are linked wherever a library that
        # declares them is (the allocation operators beside the allocators),
        # so what those libraries declare serves the objects too.
        if libraries[name]["kind"] == "OBJECT_LIBRARY":
            for other, info in libraries.items():
                if name in info["declared"]:
                    reachable |= closure(libraries, other)
        provided = set()
        for other in reachable:
            if other in symbols:
                provided |= symbols[other][0]
        # (library defining it) -> symbols
        needed = {}
        for symbol in symbols[name][1] - provided:
            owners = definers.get(symbol)
            if owners:
                needed.setdefault(", ".join(sorted(owners)), []).append(symbol)
        for owners, missing_symbols in sorted(needed.items()):
            shown = demangle(sorted(missing_symbols)[:SHOWN_PER_PAIR])
            more = len(missing_symbols) - len(shown)
            problems.append("%s needs %s from %s, which it does not declare%s" %
                            (name, "; ".join(shown), owners, " (and %d more)" % more if more > 0 else ""))
    for problem in problems:
        print(problem)
    if problems:
        print("%d undeclared library dependencies" % len(problems))
        return 1
    print("%d libraries, every needed symbol declared" % len(built))
    return 0


if __name__ == "__main__":
    sys.exit(main())
