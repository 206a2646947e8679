#!/usr/bin/python3
"""Judges the declarations and references of revscan's object files against
what libclang's Python bindings list for the same sources.

usage: xref_judge.py PORT-DIR WORK-DIR [-I DIR]... SOURCE...

For each source revscan is run with the port's gcc definitions and options
files (C or C++ by the extension); the records of the object file that lie
in the source's own directory are compared with the cursors libclang gives:
variables (defined or declared), parameters of function definitions,
function definitions, fields, enumerators, references to variables and
calls written as a name followed by "(" (in the source or in a macro's
expansion). A reference written as the
target of an assignment, an increment or a decrement must be a Write.
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

import clang.cindex as ci

ASSIGN = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=", "++", "--"}
JUMPS = {ci.CursorKind.RETURN_STMT, ci.CursorKind.BREAK_STMT, ci.CursorKind.CONTINUE_STMT,
         ci.CursorKind.GOTO_STMT}
FUNCTIONS = {ci.CursorKind.FUNCTION_DECL, ci.CursorKind.CXX_METHOD, ci.CursorKind.FUNCTION_TEMPLATE,
             ci.CursorKind.CONSTRUCTOR, ci.CursorKind.DESTRUCTOR, ci.CursorKind.CONVERSION_FUNCTION}
# The variables Clang declares for a range-based for, which no source names.
IMPLICIT = ("__begin", "__end", "__range")
LABELS = {ci.CursorKind.LABEL_STMT, ci.CursorKind.CASE_STMT, ci.CursorKind.DEFAULT_STMT}


def init_libclang():
    for path in (os.environ.get("LIBCLANG"), "/usr/lib/llvm-14/lib/libclang.so.1",
                 "/usr/lib/llvm-14/lib/libclang.so"):
        if path and os.path.exists(path):
            ci.Config.set_library_file(path)
            return


def run_revscan(port, work, source, includes):
    cpp = source.endswith((".cpp", ".cc", ".cxx"))
    base = os.path.basename(source)
    xob = os.path.join(work, base + ".xob")
    env = dict(os.environ, DVLTGT=port)
    subprocess.run(["revscan", source, xob, "gnucpp.def" if cpp else "gnuc.def",
                    "gnucpp.opp" if cpp else "gnuc.opp"] +
                  (["-INCL=" + ",".join(includes)] if includes else []),
                   env=env, stdout=subprocess.DEVNULL, check=True)
    return os.path.splitext(xob)[0] + ".xob", cpp


def position(element, files):
    p = element.find("position")
    return (files[p.get("filenum")], int(p.get("line")), int(p.get("row")))


def from_object_file(path, directory):
    """The records of the object file, as (kind, name, file, line, column)."""
    root = ET.parse(path).getroot()
    files = {}
    for sf in root.iter("sourcefile"):
        files[sf.get("filenum")] = os.path.realpath(sf.get("fullname"))
    found, writes = set(), set()
    in_function = False

    def walk(node):
        nonlocal in_function
        for child in node:
            tag = child.tag
            if tag == "function":
                found.add(("function", child.get("name")) + position(child, files))
                walk(child)
            elif tag in ("define", "declare"):
                found.add(("variable", child.get("name")) + position(child, files))
            elif tag == "field":
                found.add(("field", child.get("name")) + position(child, files))
            elif tag == "enum":
                found.add(("enumerator", child.get("name")) + position(child, files))
            elif tag == "reference":
                mode = child.get("mode")
                name = child.find("object").get("name")
                where = [c for c in child if c.tag == "position"][0]
                at = (files[where.get("filenum")], int(where.get("line")), int(where.get("row")))
                found.add(("call" if mode == "Call" else "reference", name) + at)
                if mode == "Write":
                    writes.add((name,) + at)
            elif tag == "sourcefile":
                walk(child)
    walk(root)
    return {r for r in found if r[2].startswith(directory + os.sep)}, writes


def from_libclang(source, cpp, directory, includes):
    index = ci.Index.create()
    args = ["-x", "c++", "-std=gnu++17"] if cpp else ["-x", "c", "-std=gnu17"]
    args += ["-I" + d for d in includes]
    tu = index.parse(source, args=args)
    found, must_write = set(), set()

    def where(cursor):
        loc = cursor.location
        return (os.path.realpath(loc.file.name), loc.line, loc.column) if loc.file else None

    def walk(cursor, unreachable, function_body):
        kind = cursor.kind
        at = where(cursor)
        if kind == ci.CursorKind.VAR_DECL and at and cursor.spelling:
            found.add(("variable", cursor.spelling) + at)
        elif kind == ci.CursorKind.FIELD_DECL and at:
            found.add(("field", cursor.spelling) + at)
        elif kind == ci.CursorKind.ENUM_CONSTANT_DECL and at:
            found.add(("enumerator", cursor.spelling) + at)
        elif kind in FUNCTIONS and cursor.is_definition() and at:
            found.add(("function", cursor.spelling) + at)
            for p in cursor.get_children():
                if p.kind == ci.CursorKind.PARM_DECL and p.spelling and where(p):
                    found.add(("variable", p.spelling) + where(p))
        elif kind == ci.CursorKind.CALL_EXPR and at and not unreachable:
            callee = next(iter(cursor.get_children()), None)
            while callee is not None and callee.kind == ci.CursorKind.UNEXPOSED_EXPR:
                callee = next(iter(callee.get_children()), None)
            if (callee is not None and callee.kind == ci.CursorKind.DECL_REF_EXPR and
                    callee.referenced is not None and
                    callee.referenced.kind in (ci.CursorKind.FUNCTION_DECL, ci.CursorKind.VAR_DECL,
                                               ci.CursorKind.PARM_DECL) and
                    callee.referenced.location.file is not None and
                    (next_token.get(where(callee)) == "(" or
                     token_at.get(where(callee)) not in (None, callee.spelling))):
                found.add(("call", callee.spelling) + where(callee))
                called.add(where(callee))
        elif kind == ci.CursorKind.DECL_REF_EXPR and at and not unreachable and \
                cursor.referenced is not None and cursor.referenced.kind == ci.CursorKind.FUNCTION_DECL and \
                not cursor.spelling.startswith("operator"):
            # A function named without a call: a read reference (calls are kept apart
            # below); operators are called through their expressions.
            refs.append((cursor.spelling, at))
        elif kind == ci.CursorKind.DECL_REF_EXPR and at and cursor.referenced is not None and \
                cursor.referenced.kind in (ci.CursorKind.VAR_DECL, ci.CursorKind.PARM_DECL) and \
                not cursor.spelling.startswith(IMPLICIT):
            refs.append((cursor.spelling, at))
            following = next_token.get(at)
            preceding = previous_token.get(at)
            # The name itself is the target (not "*p = …" nor "s.a = …").
            direct = preceding not in ("*", ".", "->")
            if direct and (following in ASSIGN or preceding in ("++", "--")):
                must_write.add((cursor.spelling,) + at)
        children = list(cursor.get_children())
        dead = False
        for child in children:
            if kind == ci.CursorKind.COMPOUND_STMT:
                if child.kind in LABELS:
                    dead = False
            walk(child, unreachable or dead, function_body)
            if kind == ci.CursorKind.COMPOUND_STMT and child.kind in JUMPS:
                dead = True

    # Tokens of the source's own files, to tell the operator next to a name.
    next_token, previous_token, token_at = {}, {}, {}
    all_tokens = list(tu.get_tokens(extent=tu.cursor.extent))
    for i, tok in enumerate(all_tokens):
        at = (os.path.realpath(tok.location.file.name), tok.location.line, tok.location.column)
        token_at[at] = tok.spelling
        if i + 1 < len(all_tokens):
            next_token[at] = all_tokens[i + 1].spelling
        if i > 0:
            previous_token[at] = all_tokens[i - 1].spelling
    refs, called = [], set()
    # Only the declarations of the source's own files are walked.
    for top in tu.cursor.get_children():
        loc = top.location
        if loc.file and os.path.realpath(loc.file.name).startswith(directory + os.sep):
            walk(top, False, False)
    for name, at in refs:
        if at not in called:
            found.add(("reference", name) + at)
    mine = lambda r: r[2].startswith(directory + os.sep)
    return {r for r in found if mine(r)}, {w for w in must_write if w[1].startswith(directory + os.sep)}


def main():
    port, work = sys.argv[1], sys.argv[2]
    init_libclang()
    failed = 0
    includes, sources = [], []
    words = sys.argv[3:]
    while words:
        word = words.pop(0)
        if word == "-I" and words:
            includes.append(words.pop(0))
        else:
            sources.append(word)
    for source in sources:
        source = os.path.realpath(source)
        directory = os.path.dirname(source)
        xob, cpp = run_revscan(port, work, source, includes)
        ours, writes = from_object_file(xob, directory)
        theirs, must_write = from_libclang(source, cpp, directory, includes)
        name = os.path.basename(source)
        missing, extra = sorted(theirs - ours), sorted(ours - theirs)
        wrong_mode = sorted(must_write - writes)
        if missing or extra or wrong_mode:
            failed += 1
            print(f"{name}: differs from libclang")
            for r in missing:
                print(f"  only in libclang: {r}")
            for r in extra:
                print(f"  only in the object file: {r}")
            for r in wrong_mode:
                print(f"  not recorded as Write: {r}")
        else:
            kinds = {}
            for r in ours:
                kinds[r[0]] = kinds.get(r[0], 0) + 1
            summary = ", ".join(f"{kinds[k]} {k}" for k in sorted(kinds))
            print(f"{name}: agrees ({summary})")
    print(f"{len(sources) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
