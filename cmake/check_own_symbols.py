#!/usr/bin/env python3
"""Checks that an object defines no external symbol but the ones named.

    check_own_symbols.py OBJDUMP OBJECT SYMBOL...

The AVX2 pixel kernels are compiled for an instruction set the baseline
processor lacks. Any inline function or template instantiation that the
object shared with the rest of the library (a COMDAT symbol of the same name)
could be the copy the linker keeps, and would then run AVX2 code on a
processor without it. So the object may define only its own table.
"""
import re
import subprocess
import sys

objdump, obj, *allowed = sys.argv[1:]
listing = subprocess.run([objdump, "-t", obj], check=True, capture_output=True, text=True).stdout
defined = []
for line in listing.splitlines():
    # COFF symbol lines: [ n](sec  s)(fl ..)(ty ..)(scl  c) (nx ..) value name; class 2 is external,
    # section 0 an undefined reference.
    m = re.match(r"\[\s*\d+\]\(sec\s+(-?\d+)\).*\(scl\s+(\d+)\)\s+\(nx \d+\)\s+\S+\s+(\S+)", line)
    if m and m.group(2) == "2" and int(m.group(1)) > 0:
        defined.append(m.group(3))
# .refptr.* are the toolchain's pointers to data defined elsewhere: data, never code.
strays = [name for name in defined
          if not name.startswith(".refptr.") and not any(name.lstrip("_") == a.lstrip("_") for a in allowed)]
if strays:
    sys.exit(f"{obj}: defines shared symbols {strays}; only {allowed} may be defined there")
