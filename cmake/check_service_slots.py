#!/usr/bin/env python3
"""Checks that every slot of the run header's service table removes, on
return, the argument bytes its calling convention says.

    check_service_slots.py [--list] [--host] OBJDUMP OBJECT...

With --list it also prints each slot's routine and the bytes it removes.
With --host the record checked is the block of host routines in
RuntimeGlobals (0x124 to 0x177), filled by
FillHostServices(RuntimeGlobals&), instead of the service table.

The objects are the program's i686 objects. The table is filled by
FillServiceTable (qvx::player::FillServiceTable(RunServiceTable&), found by
its symbol, in whatever object holds it), which may call other routines with
the table (FillPendingServices). Those fill routines are straight-line code;
they are followed instruction by instruction, with the table, the stack and
the registers held as symbols, to learn which routine each slot receives.
Each routine's own code is then read: every `ret` it ends with (or the `ret`
of the routine it ends by jumping to) must remove the slot's bytes.

Plug-ins call these slots through the record as the 32-bit system lays it
out; a routine that removes other bytes than its slot's convention leaves
the caller's stack off by that many bytes. The compiler checks each slot's
type, not what a cast puts there, nor hand-written code.
"""
import re
import subprocess
import sys

# The slots as the record fixes them: bytes the routine removes, or None for
# the slots that stay null.
EXPECTED = {}
for slot in range(0, 28):
    EXPECTED[slot] = 12
for slot in (16, 18):
    EXPECTED[slot] = None
EXPECTED[28] = 4
for slot in (29, 30, 31):
    EXPECTED[slot] = None
for slot in range(32, 41):
    EXPECTED[slot] = 0
SLOT_COUNT = 41
# Where the slots begin in the record the fill routine is handed.
BASE = 0

FILL_ROUTINE = re.compile(r"^_*ZN3qvx6player16FillServiceTableER15RunServiceTable$")

# The host routines of RuntimeGlobals, one 32-bit entry each from 0x124:
# bytes each removes, None for the entries that stay null.
HOST_EXPECTED = {
    0: 8,    # 0x124 GetExtensionUserData
    1: 12,   # 0x128 SetExtensionUserData
    2: 4,    # 0x12C RegisterModelessDialog
    3: 4,    # 0x130 UnregisterModelessDialog
    4: 28,   # 0x134 AddBackdropFromSurface
    5: 12,   # 0x138 GetEmbeddedFileAsTempFileA
    6: 4,    # 0x13C ReleaseEmbeddedTempFileA
    7: 12,   # 0x140 OpenEmbeddedFileA
    8: 4,    # 0x144 CloseEmbeddedFile
    9: None,
    10: None,
    11: 0,   # 0x150 GetRuntimeVersion
    12: 20,  # 0x154 CallHostFunction
    13: None,
    14: None,
    15: None,
    16: None,
    17: None,
    18: 12,  # 0x16C GetEmbeddedFileAsTempFileW
    19: 4,   # 0x170 ReleaseEmbeddedTempFileW
    20: 12,  # 0x174 OpenEmbeddedFileW
}
HOST_BASE = 0x124
HOST_FILL_ROUTINE = re.compile(r"^_*ZN3qvx6player16FillHostServicesER14RuntimeGlobals$")
MEMSET = re.compile(r"^_*memset$")


class Fail(Exception):
    pass


class Instruction:
    def __init__(self, address, mnemonic, operands):
        self.address = address
        self.mnemonic = mnemonic
        self.operands = operands
        self.relocations = []  # (type, symbol)
        self.end = address + 1


class Block:
    """One symbol's code in one object's section."""

    def __init__(self, obj, section, name, start):
        self.obj = obj
        self.section = section
        self.name = name
        self.start = start
        self.instructions = []


OBJECT_LINE = re.compile(r"^(.+):\s+file format \S+$")
SECTION_LINE = re.compile(r"^Disassembly of section (\S+):$")
SYMBOL_LINE = re.compile(r"^([0-9a-f]+) <(.+)>:$")
RELOCATION_LINE = re.compile(r"^\s+([0-9a-f]+): (\S+)\s+(\S+)$")
INSTRUCTION_LINE = re.compile(r"^\s+([0-9a-f]+):\t(.*)$")


def disassemble(objdump, objects):
    # One run over every object; each object's part starts with its name.
    listing = subprocess.run([objdump, "-dr", "--no-show-raw-insn", *objects], check=True, capture_output=True,
                             text=True).stdout
    blocks = []
    obj = section = block = None
    for line in listing.splitlines():
        m = OBJECT_LINE.match(line)
        if m:
            obj, section, block = m.group(1), None, None
            continue
        m = SECTION_LINE.match(line)
        if m:
            section = m.group(1)
            block = None
            continue
        m = SYMBOL_LINE.match(line)
        if m:
            block = Block(obj, section, m.group(2), int(m.group(1), 16))
            blocks.append(block)
            continue
        if block is None:
            continue
        m = RELOCATION_LINE.match(line)
        if m and block.instructions:
            block.instructions[-1].relocations.append((m.group(2), m.group(3)))
            continue
        m = INSTRUCTION_LINE.match(line)
        if m:
            text = m.group(2).strip()
            parts = text.split(None, 1)
            mnemonic = parts[0] if parts else ""
            operands = parts[1] if len(parts) > 1 else ""
            # Prefixes belong to the instruction that follows them.
            if mnemonic in ("rep", "repz", "repnz", "lock") and operands:
                sub = operands.split(None, 1)
                mnemonic = mnemonic + " " + sub[0]
                operands = sub[1] if len(sub) > 1 else ""
            instruction = Instruction(int(m.group(1), 16), mnemonic, operands)
            if block.instructions:
                block.instructions[-1].end = instruction.address
            block.instructions.append(instruction)
    return blocks


def split_operands(text):
    # Commas inside parentheses belong to a memory operand; a trailing
    # "<symbol>" names a branch target.
    text = re.sub(r"\s*<[^>]*>$", "", text)
    out, depth, current = [], 0, ""
    for ch in text:
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        if ch == "," and depth == 0:
            out.append(current.strip())
            current = ""
        else:
            current += ch
    if current.strip():
        out.append(current.strip())
    return out


def parse_number(text):
    negative = text.startswith("-")
    value = int(text.lstrip("-"), 16) if text.lstrip("-").startswith("0x") else int(text.lstrip("-"))
    return -value if negative else value


class Machine:
    """Straight-line code of the fill routines, followed with symbolic
    values: ("const", n), ("address", object, symbol, addend), ("table",
    offset), ("stack", offset) or None for anything else."""

    def __init__(self, blocks):
        self.blocks = blocks
        self.table = {}

    def find_block(self, obj, symbol, addend):
        if symbol.startswith("."):
            # A section symbol: the routine at that offset of the object's section.
            for block in self.blocks:
                if block.obj == obj and block.section == symbol and block.start == addend:
                    return block
            return None
        named = [b for b in self.blocks if b.name == symbol]
        own = [b for b in named if b.obj == obj]
        return (own or named or [None])[0]

    def run(self, block, table_argument):
        regs = {"esp": ("stack", 0)}
        xmm = {}
        stack = {4: table_argument}  # the argument, above the return address

        def reloc_value(instruction, addend):
            # An address: told apart from the routines only if it lands in a slot.
            for kind, symbol in instruction.relocations:
                if kind.lower() == "dir32":
                    return ("address", block.obj, symbol, addend)
            return ("const", addend)

        def address(operand):
            m = re.match(r"^(-?(?:0x[0-9a-f]+|\d+))?\((%\w+)?(?:,(%\w+),?(\d+)?)?\)$", operand)
            if not m:
                return None
            displacement = parse_number(m.group(1)) if m.group(1) else 0
            base = m.group(2)
            index = m.group(3)
            if index and index != "%eiz":
                return None
            value = regs.get(base.lstrip("%")) if base else None
            if value and value[0] in ("table", "stack"):
                return (value[0], value[1] + displacement)
            return None

        def read(operand, instruction):
            if operand.startswith("$"):
                return reloc_value(instruction, parse_number(operand[1:]) & 0xFFFFFFFF)
            if operand.startswith("%"):
                return regs.get(operand[1:])
            where = address(operand)
            if where and where[0] == "stack":
                return stack.get(where[1])
            if where and where[0] == "table":
                return self.table.get(where[1])
            return None

        def write(operand, value, instruction):
            if operand.startswith("%"):
                regs[operand[1:]] = value
                return
            where = address(operand)
            if where is None:
                if "(" in operand and any(regs.get(r) and regs[r][0] == "table" for r in re.findall(r"%(\w+)", operand)):
                    raise Fail(f"{block.name} at {instruction.address:#x}: a store into the table not followed")
                return
            if where[0] == "stack":
                stack[where[1]] = value
            else:
                self.store(where[1], value, block, instruction)

        def lanes_of(operand, count, instruction):
            if operand.startswith("%xmm"):
                return list(xmm.get(operand[1:], [None] * 4))[:count] + [None] * (count - min(count, 4))
            where = address(operand)
            memory = stack if where and where[0] == "stack" else self.table if where else None
            if memory is None:
                return [None] * count
            return [memory.get(where[1] + 4 * i) for i in range(count)]

        def store_lanes(operand, lanes, instruction):
            if operand.startswith("%xmm"):
                xmm[operand[1:]] = (lanes + [("const", 0)] * 4)[:4]
                return
            where = address(operand)
            if where is None:
                write(operand, None, instruction)
                return
            for i, lane in enumerate(lanes):
                if where[0] == "stack":
                    stack[where[1] + 4 * i] = lane
                else:
                    self.store(where[1] + 4 * i, lane, block, instruction)

        for instruction in block.instructions:
            op = instruction.mnemonic
            args = split_operands(instruction.operands)
            if op in ("nop", "xchg") and (op == "nop" or args == ["%ax", "%ax"]):
                continue
            if op == "lea" and len(args) == 2 and "%eiz" in args[0] and args[1] in args[0]:
                continue  # a long nop
            if op in ("ret", "retl"):
                return
            if op in ("push", "pushl"):
                value = read(args[0], instruction)
                esp = regs["esp"][1] - 4
                regs["esp"] = ("stack", esp)
                stack[esp] = value
            elif op in ("pop", "popl"):
                esp = regs["esp"][1]
                regs[args[0][1:]] = stack.get(esp)
                regs["esp"] = ("stack", esp + 4)
            elif op in ("mov", "movl"):
                write(args[1], read(args[0], instruction), instruction)
            elif op == "lea":
                write(args[1], address(args[0]), instruction)
            elif op in ("sub", "add") and args[1] in ("%esp", "%ebp") and args[0].startswith("$"):
                value = regs.get(args[1][1:])
                amount = parse_number(args[0][1:])
                regs[args[1][1:]] = (value[0], value[1] + (amount if op == "add" else -amount)) if value else None
            elif op == "and" and args[1] == "%esp" and args[0].startswith("$"):
                # Realigning the stack moves esp down by an amount unknown
                # here: the new frame is taken as its own region, below
                # anything the routine stored before, and addressed by esp
                # alone until esp is restored from ebp.
                value = regs.get("esp")
                regs["esp"] = ("stack", (value[1] if value else 0) - 0x10000)
            elif op in ("xor", "pxor") and args[0] == args[1]:
                if args[0].startswith("%xmm"):
                    xmm[args[0][1:]] = [("const", 0)] * 4
                else:
                    regs[args[0][1:]] = ("const", 0)
            elif op == "movd":
                if args[1].startswith("%xmm"):
                    xmm[args[1][1:]] = [read(args[0], instruction)] + [("const", 0)] * 3
                else:
                    write(args[1], lanes_of(args[0], 1, instruction)[0], instruction)
            elif op == "movq":
                store_lanes(args[1], lanes_of(args[0], 2, instruction), instruction)
            elif op in ("movdqa", "movdqu", "movaps", "movups", "movapd", "movupd"):
                store_lanes(args[1], lanes_of(args[0], 4, instruction), instruction)
            elif op in ("punpckldq", "unpcklps"):
                s, d = lanes_of(args[0], 4, instruction), lanes_of(args[1], 4, instruction)
                xmm[args[1][1:]] = [d[0], s[0], d[1], s[1]]
            elif op in ("punpcklqdq", "movlhps", "unpcklpd"):
                s, d = lanes_of(args[0], 4, instruction), lanes_of(args[1], 4, instruction)
                xmm[args[1][1:]] = [d[0], d[1], s[0], s[1]]
            elif op == "pshufd":
                s = lanes_of(args[1], 4, instruction)
                order = parse_number(args[0][1:])
                xmm[args[2][1:]] = [s[(order >> (2 * i)) & 3] for i in range(4)]
            elif op.startswith("rep stos"):
                count, target, value = regs.get("ecx"), regs.get("edi"), regs.get("eax")
                if not (args[:1] == ["%eax"] and count and count[0] == "const" and target and
                        target[0] in ("table", "stack")):
                    raise Fail(f"{block.name} at {instruction.address:#x}: a fill not followed")
                for i in range(count[1]):
                    if target[0] == "table":
                        self.store(target[1] + 4 * i, value, block, instruction)
                    else:
                        stack[target[1] + 4 * i] = value
                regs["edi"] = (target[0], target[1] + 4 * count[1])
                regs["ecx"] = ("const", 0)
            elif op in ("call", "calll", "jmp"):
                targets = [s for kind, s in instruction.relocations]
                if op == "jmp" and not targets and jump_target(self.blocks, block, instruction) is None:
                    raise Fail(f"{block.name} at {instruction.address:#x}: a branch in the code that fills the table")
                esp = regs["esp"][1] + (4 if op == "jmp" else 0)
                arguments = [stack.get(esp + 4 * i) for i in range(3)]
                if targets and MEMSET.match(targets[0]):
                    where, value, size = arguments
                    if where and where[0] == "table" and value == ("const", 0) and size and size[0] == "const":
                        for offset in range(0, size[1], 4):
                            self.store(where[1] + offset, ("const", 0), block, instruction)
                    elif where and where[0] == "table":
                        raise Fail(f"{block.name} at {instruction.address:#x}: a memset of the table not followed")
                elif any(a and a[0] == "table" for a in arguments):
                    callee = jump_target(self.blocks, block, instruction)
                    if callee is None:
                        raise Fail(f"{block.name} at {instruction.address:#x}: the table is handed to a call not followed")
                    self.run(callee, next(a for a in arguments if a and a[0] == "table"))
                if op == "jmp":
                    return
                for r in ("eax", "ecx", "edx"):
                    regs[r] = None
            elif op.startswith("j") or op.startswith("loop"):
                raise Fail(f"{block.name} at {instruction.address:#x}: a branch in the code that fills the table")
            else:
                # Anything else may only change a register or the stack.
                if args:
                    write(args[-1], None, instruction)
        raise Fail(f"{block.name}: no return found")

    def store(self, offset, value, block, instruction):
        if offset % 4 or not BASE <= offset < BASE + 4 * SLOT_COUNT:
            raise Fail(f"{block.name} at {instruction.address:#x}: a store at {offset} outside the table's slots")
        self.table[offset - BASE] = value


def jump_target(blocks, block, instruction):
    """The routine a jump or call leaves for: named by its relocation, or
    an address of the same section outside the routine; None for a place
    inside it. Raises Fail for what cannot be told."""
    names = [s for kind, s in instruction.relocations]
    m = re.match(r"^([0-9a-f]+)\b", instruction.operands)
    if names and names[0].startswith("."):
        # A section of the same object (a routine's cold part): the place is
        # the displacement, which the shown destination holds past the
        # instruction's end.
        offset = int(m.group(1), 16) - instruction.end if m else -1
        target = next((b for b in blocks if b.obj == block.obj and b.section == names[0] and b.start == offset), None)
        if target is None:
            raise Fail(f"{block.name} at {instruction.address:#x}: leaves for {names[0]}+{offset:#x}, no routine")
        return target
    if names:
        target = next((b for b in blocks if b.name == names[0] and b.obj == block.obj), None) or \
            next((b for b in blocks if b.name == names[0]), None)
        if target is None:
            raise Fail(f"{block.name} at {instruction.address:#x}: leaves for {names[0]}, outside the program's objects")
        return target
    if not m:
        raise Fail(f"{block.name} at {instruction.address:#x}: an indirect {instruction.mnemonic}")
    destination = int(m.group(1), 16)
    if block.start <= destination < block.instructions[-1].end:
        return None
    target = next((b for b in blocks if b.obj == block.obj and b.section == block.section and
                   b.start == destination), None)
    if target is None:
        raise Fail(f"{block.name} at {instruction.address:#x}: jumps to {destination:#x}, where no routine starts")
    return target


def removed_bytes(blocks, block, seen=()):
    """The bytes every return of the routine removes, following jumps out
    of it into another routine; a set, so that a disagreement shows."""
    if block in seen:
        return set()
    removed = set()
    for instruction in block.instructions:
        if instruction.mnemonic in ("ret", "retl"):
            args = split_operands(instruction.operands)
            removed.add(parse_number(args[0][1:]) if args else 0)
        elif instruction.mnemonic.startswith("j") and instruction.operands.startswith("*"):
            # Through a register or memory: a switch's table, which stays in
            # the routine, or a tail call the compiler made, which it makes
            # only to a routine typed to remove the same bytes.
            continue
        elif instruction.mnemonic.startswith("j"):
            target = jump_target(blocks, block, instruction)
            if target is not None:
                removed |= removed_bytes(blocks, target, seen + (block,))
    return removed


def entry_name(slot):
    return f"slot {slot}" if BASE == 0 else f"entry {BASE + 4 * slot:#x}"


def main():
    global EXPECTED, SLOT_COUNT, BASE, FILL_ROUTINE
    arguments = sys.argv[1:]
    options = set()
    while arguments and arguments[0] in ("--list", "--host"):
        options.add(arguments.pop(0))
    listing = "--list" in options
    if "--host" in options:
        EXPECTED, SLOT_COUNT, BASE, FILL_ROUTINE = HOST_EXPECTED, len(HOST_EXPECTED), HOST_BASE, HOST_FILL_ROUTINE
    objdump, *objects = arguments
    blocks = disassemble(objdump, objects)
    fill = [b for b in blocks if FILL_ROUTINE.match(b.name)]
    if len(fill) != 1:
        sys.exit(f"check_service_slots: {len(fill)} routines {FILL_ROUTINE.pattern} found, 1 expected")
    machine = Machine(blocks)
    try:
        machine.run(fill[0], ("table", 0))
    except Fail as failure:
        sys.exit(f"check_service_slots: cannot follow the filling of the table: {failure}")
    problems = []
    for slot in range(SLOT_COUNT):
        value = machine.table.get(4 * slot)
        want = EXPECTED[slot]
        if want is None:
            if value != ("const", 0):
                problems.append(f"{entry_name(slot)} should stay null")
            continue
        routine = machine.find_block(value[1], value[2], value[3]) if value and value[0] == "address" else None
        if routine is None:
            shown = f"{value[2]}+{value[3]:#x}" if value and value[0] == "address" else "no address"
            problems.append(f"{entry_name(slot)}: holds {shown}, no routine of the program's objects")
            continue
        try:
            removed = removed_bytes(blocks, routine)
        except Fail as failure:
            problems.append(f"{entry_name(slot)}: {failure}")
            continue
        if listing:
            print(f"{entry_name(slot)}: {routine.name}: removes {sorted(removed, key=str)}")
        if removed != {want}:
            shown = ", ".join(str(r) for r in sorted(removed, key=str)) or "nothing"
            problems.append(f"{entry_name(slot)}: {routine.name} removes {shown} bytes on return; its convention removes {want}")
    if problems:
        what = "service slots" if BASE == 0 else "host routines"
        sys.exit("check_service_slots: " + "\n  ".join([f"{what} with the wrong convention:"] + problems))


main()
