#!/usr/bin/env python3
"""The library's export table: one line per ordinal.

    <ordinal> <label> <func|data> <what it is>

Several ordinals may name one label. Commands:
    def    TABLE OUT.def DLLNAME   module-definition file (exports by ordinal only)
    header TABLE OUT.inc           {ordinal, "label", isData} rows for tests
    check  TABLE DLL OBJDUMP       compare the built DLL's export table with TABLE
"""
import re
import subprocess
import sys


def read_table(path):
    rows = []
    seen = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            parts = line.split(None, 3)
            if len(parts) < 3 or parts[2] not in ("func", "data"):
                sys.exit(f"{path}:{number}: expected '<ordinal> <label> <func|data> <text>'")
            ordinal = int(parts[0])
            if not 2 <= ordinal <= 1096:
                sys.exit(f"{path}:{number}: ordinal {ordinal} outside 2..1096")
            if ordinal in seen:
                sys.exit(f"{path}:{number}: ordinal {ordinal} already listed on line {seen[ordinal]}")
            seen[ordinal] = number
            rows.append((ordinal, parts[1], parts[2] == "data"))
    kinds = {}
    for ordinal, label, is_data in rows:
        if kinds.setdefault(label, is_data) != is_data:
            sys.exit(f"{path}: {label} is listed both as func and as data")
    return sorted(rows)


def write_def(rows, out, dllname):
    primary = set()
    lines = [f"LIBRARY {dllname}", "EXPORTS"]
    for ordinal, label, is_data in rows:
        data = " DATA" if is_data else ""
        if label in primary:
            # Further ordinals of one body need an entry name of their own;
            # nothing sees it, since every export is NONAME.
            lines.append(f"  {label}__{ordinal} = {label} @{ordinal} NONAME{data}")
        else:
            primary.add(label)
            lines.append(f"  {label} @{ordinal} NONAME{data}")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def write_header(rows, out):
    with open(out, "w", encoding="utf-8") as f:
        for ordinal, label, is_data in rows:
            f.write(f'{{{ordinal}, "{label}", {"true" if is_data else "false"}}},\n')


def check(rows, dll, objdump):
    text = subprocess.run([objdump, "-p", "-h", dll], check=True, capture_output=True,
                          text=True, errors="replace").stdout
    sections = []
    for m in re.finditer(r"^\s*\d+\s+(\S+)\s+([0-9a-f]+)\s+([0-9a-f]+)\s+[0-9a-f]+\s+[0-9a-f]+\s+2\*\*\d+\s*\n\s*(.*)$",
                         text, re.M):
        name, size, vma, flags = m.group(1), int(m.group(2), 16), int(m.group(3), 16), m.group(4)
        sections.append((name, vma, size, "CODE" in flags))
    base = re.search(r"^ImageBase\s+([0-9a-f]+)", text, re.M)
    image_base = int(base.group(1), 16) if base else 0
    exports = {}
    for m in re.finditer(r"\+base\[\s*(\d+)\]\s+([0-9a-f]+)\s+Export RVA", text):
        exports[int(m.group(1))] = int(m.group(2), 16)
    names = re.search(r"\[Ordinal/Name Pointer\] Table\n((?:\s*\[.*\n)*)", text)
    problems = []
    if names and names.group(1).strip():
        problems.append("the DLL exports names; it must export by ordinal only")
    wanted = {ordinal: (label, is_data) for ordinal, label, is_data in rows}
    for ordinal in sorted(set(exports) - set(wanted)):
        problems.append(f"ordinal {ordinal} is exported but not in the table")
    for ordinal in sorted(set(wanted) - set(exports)):
        problems.append(f"ordinal {ordinal} ({wanted[ordinal][0]}) is in the table but not exported")
    by_label = {}
    for ordinal, (label, is_data) in wanted.items():
        if ordinal not in exports:
            continue
        by_label.setdefault(label, set()).add(exports[ordinal])
        rva = exports[ordinal]
        section = next((s for s in sections if s[1] - image_base <= rva < s[1] - image_base + s[2]), None)
        if section and section[3] == is_data:
            kind = "data" if is_data else "code"
            problems.append(f"ordinal {ordinal} ({label}) should be {kind} but lies in {section[0]}")
    for label, rvas in by_label.items():
        if len(rvas) > 1:
            problems.append(f"the ordinals of {label} resolve to different addresses")
    if problems:
        sys.exit("export table check failed:\n  " + "\n  ".join(problems))


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    command, table = sys.argv[1], read_table(sys.argv[2])
    if command == "def":
        write_def(table, sys.argv[3], sys.argv[4])
    elif command == "header":
        write_header(table, sys.argv[3])
    elif command == "check":
        check(table, sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
