#!/usr/bin/env python3
"""The Lumbrix plug-ins' export table (extensions/framework/exports.tsv).

    <export> <arguments> <answer> <plug-ins> [<body>]

Commands:
    def    TABLE CODE BITS NAME OUT.def   module-definition file of one plug-in;
                                          on 32-bit targets each body is named
                                          with its stdcall decoration, so that
                                          a body taking another number of
                                          arguments fails to link
    header TABLE OUT.inc                  {"export", arguments, answer kind,
                                          answer, " codes "} rows for tests
    check  TABLE CODE DLL OBJDUMP         the built plug-in exports exactly its
                                          rows of the table, by name
"""
import re
import subprocess
import sys

CODES = ["MA", "PR", "CA", "ST", "MO", "LI", "BI", "TX", "SK", "IM", "2T"]


def plugins_of(field, path, number):
    parts = field.split(",")
    if parts[0] == "*":
        chosen = set(CODES)
        for part in parts[1:]:
            if not part.startswith("-") or part[1:] not in CODES:
                sys.exit(f"{path}:{number}: '{part}': expected -CODE after '*'")
            chosen.discard(part[1:])
        return chosen
    for part in parts:
        if part not in CODES:
            sys.exit(f"{path}:{number}: unknown plug-in code '{part}'")
    return set(parts)


def read_table(path):
    rows = []
    seen = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            if len(parts) not in (4, 5):
                sys.exit(f"{path}:{number}: expected '<export> <arguments> <answer> <plug-ins> [<body>]'")
            name, arguments, answer, plugins = parts[:4]
            body = parts[4] if len(parts) == 5 else name
            if answer not in ("-", "none"):
                try:
                    int(answer, 0)
                except ValueError:
                    sys.exit(f"{path}:{number}: answer '{answer}' is not a number, 'none' or '-'")
            chosen = plugins_of(plugins, path, number)
            for code in chosen:
                if (name, code) in seen:
                    sys.exit(f"{path}:{number}: {name} of {code} already listed on line {seen[(name, code)]}")
                seen[(name, code)] = number
            rows.append((name, int(arguments), answer, chosen, body))
    return rows


def rows_of(rows, code):
    return [row for row in rows if code in row[3]]


def write_def(rows, code, bits, dllname, out):
    lines = [f"LIBRARY {dllname}", "EXPORTS"]
    for name, arguments, _, _, body in sorted(rows_of(rows, code)):
        symbol = f"{body}@{4 * arguments}" if bits == 32 else body
        lines.append(f"  {name} = {symbol}")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def write_header(rows, out):
    with open(out, "w", encoding="utf-8") as f:
        for name, arguments, answer, chosen, _ in rows:
            if answer == "-":
                kind, value = "kDepends", "0"
            elif answer == "none":
                kind, value = "kNothing", "0"
            else:
                kind, value = "kFixed", answer
            codes = " " + " ".join(code for code in CODES if code in chosen) + " "
            f.write(f'{{"{name}", {arguments}, ExportAnswer::{kind}, {value}, "{codes}"}},\n')


def check(rows, code, dll, objdump):
    text = subprocess.run([objdump, "-p", dll], check=True, capture_output=True,
                          text=True, errors="replace").stdout
    table = re.search(r"\[Ordinal/Name Pointer\] Table\n((?:\s*\[.*\n)*)", text)
    exported = set(re.findall(r"\]\s+(\S+)", table.group(1))) if table else set()
    wanted = {row[0] for row in rows_of(rows, code)}
    problems = [f"missing export {name}" for name in sorted(wanted - exported)]
    problems += [f"unexpected export {name}" for name in sorted(exported - wanted)]
    if problems:
        sys.exit(f"{dll}: " + "; ".join(problems))


def main(argv):
    if len(argv) == 7 and argv[1] == "def":
        write_def(read_table(argv[2]), argv[3], int(argv[4]), argv[5], argv[6])
    elif len(argv) == 4 and argv[1] == "header":
        write_header(read_table(argv[2]), argv[3])
    elif len(argv) == 6 and argv[1] == "check":
        check(read_table(argv[2]), argv[3], argv[4], argv[5])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
