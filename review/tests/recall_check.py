#!/usr/bin/python3
"""Recall of revscan's rules against independent checkers: every finding of
a paired clang-tidy or cppcheck check must be reported by the paired rules
of revscan at the same line.

usage: recall_check.py PORT-DIR WORK-DIR [--survey] [-I DIR]... SOURCE...

PORT-DIR holds ana/gnuc.* and ana/gnucpp.*; revscan, clang-tidy-14 and
cppcheck are taken from PATH. Each source is reviewed once, C or C++ by its
extension. A table gives, for each pair, the checker's findings, how many
revscan reports at the same line, and revscan's own count of the paired
rules. With --survey the misses are listed and the status stays 0 (for
sources that were not written for the pairs); otherwise a miss fails.
"""
import os
import re
import subprocess
import sys

# check -> (tool, rules of revscan that stand for it)
PAIRS = [
    ("readability-braces-around-statements", "clang-tidy",
     {"CRC_140_81", "CRC_140_82", "CRC_140_83", "CRC_140_90", "CRC_140_91"}),
    ("hicpp-avoid-goto", "clang-tidy", {"CRC_140_40"}),
    ("hicpp-signed-bitwise", "clang-tidy", {"CRC_120_70"}),
    ("bugprone-macro-parentheses", "clang-tidy", {"CRC_190_40", "CRC_190_100"}),
    ("cppcoreguidelines-narrowing-conversions", "clang-tidy",
     {"CRC_100_10", "CRC_100_11", "CRC_100_20"}),
    ("unreachableCode", "cppcheck", {"CRC_140_10"}),
    ("shiftTooManyBits", "cppcheck", {"CRC_120_80"}),
    ("shadowVariable", "cppcheck", {"CRC_50_20"}),
    ("uninitvar", "cppcheck", {"CRC_90_10"}),
]

REPORT = re.compile(r"^(.*?):(\d+):.{9} row \S+\s+(CRC_\d+_\d+):")


def is_cpp(source):
    return source.endswith((".cpp", ".cc", ".cxx"))


def revscan(port, work, source, includes):
    """The (line, rule) pairs revscan reports in the source itself."""
    cpp = is_cpp(source)
    xob = os.path.join(work, os.path.basename(source) + ".xob")
    out = subprocess.run(["revscan", source, xob, "gnucpp.def" if cpp else "gnuc.def",
                          "gnucpp.opp" if cpp else "gnuc.opp"] +
                         (["-INCL=" + ",".join(includes)] if includes else []),
                         env=dict(os.environ, DVLTGT=port), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, check=True).stdout
    found = set()
    for line in out.splitlines():
        m = REPORT.match(line)
        if m and os.path.basename(m.group(1)) == os.path.basename(source):
            found.add((int(m.group(2)), m.group(3)))
    return found


def clang_tidy(source, includes):
    checks = ",".join(["-*"] + [c for c, tool, _ in PAIRS if tool == "clang-tidy"])
    std = "-std=gnu++17" if is_cpp(source) else "-std=gnu17"
    out = subprocess.run(["clang-tidy-14", "--quiet", "--checks=" + checks, source, "--", std] +
                         ["-I" + d for d in includes],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    found = set()
    for line in out.splitlines():
        m = re.match(r"^(.*?):(\d+):\d+: warning: .* \[([\w.-]+)\]$", line)
        if m and os.path.basename(m.group(1)) == os.path.basename(source):
            found.add((int(m.group(2)), m.group(3)))
    return found


def cppcheck(source, includes):
    out = subprocess.run(["cppcheck", "--enable=all", "--inconclusive", "--quiet"] +
                         ["-I" + d for d in includes] + [
                          "--template={file}:{line}:{id}", "--language=" + ("c++" if is_cpp(source) else "c"),
                          source], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
    found = set()
    for line in out.splitlines():
        m = re.match(r"^(.*?):(\d+):(\w+)$", line)
        if m and os.path.basename(m.group(1)) == os.path.basename(source):
            found.add((int(m.group(2)), m.group(3)))
    return found


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    port, work = argv[0], argv[1]
    survey = "--survey" in argv[2:]
    includes, sources = [], []
    rest = [a for a in argv[2:] if a != "--survey"]
    while rest:
        word = rest.pop(0)
        if word == "-I" and rest:
            includes.append(rest.pop(0))
        else:
            sources.append(word)
    os.makedirs(work, exist_ok=True)
    counts = {check: [0, 0, 0] for check, _, _ in PAIRS}
    misses = []
    for source in sources:
        ours = revscan(port, work, source, includes)
        theirs = clang_tidy(source, includes) | cppcheck(source, includes)
        for check, _, rules in PAIRS:
            mine = {line for line, rule in ours if rule in rules}
            lines = sorted(line for line, c in theirs if c == check)
            counts[check][0] += len(lines)
            counts[check][1] += sum(1 for line in lines if line in mine)
            counts[check][2] += len(mine)
            misses += ["%s:%d: %s finds what %s do not" % (source, line, check, "/".join(sorted(rules)))
                       for line in lines if line not in mine]
    print("%-40s %8s %8s %8s" % ("paired check", "findings", "matched", "revscan"))
    for check, tool, rules in PAIRS:
        found, matched, mine = counts[check]
        print("%-40s %8d %8d %8d  (%s)" % (check, found, matched, mine, " ".join(sorted(rules))))
    for m in misses:
        print(m)
    if survey:
        return 0
    found = sum(c[0] for c in counts.values())
    if found == 0:
        print("no finding of any paired check: the checkers did not run")
        return 1
    return 1 if misses else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
