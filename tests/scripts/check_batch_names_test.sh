#!/usr/bin/env bash
# scripts/check-batch-names against a made-up batch of three files:
#   - two files define Scale in their unnamed namespaces, one taking an int
#     and one a double: found, and the check fails;
#   - the same name inside named namespaces of the unnamed one (ball::Step,
#     path::Step), or in unnamed namespaces of different named namespaces:
#     told apart, and the check passes.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build/objects.dir/Unity"

fail() {
  echo "FAILED: $1"
  exit 1
}

write_file() {  # name, namespace, body
  printf 'namespace %s {\n\nnamespace {\n\n%s\n\n}  // namespace\n\n}  // namespace %s\n' "$2" "$3" "$2" > "$work/$1"
}
write_batch() {
  : > "$work/build/objects.dir/Unity/unity_0_cxx.cxx"
  for name in "$@"; do
    printf '/* generated */\n#include "%s/%s"\n' "$work" "$name" >> "$work/build/objects.dir/Unity/unity_0_cxx.cxx"
  done
}

write_file a.cpp qvx::player $'int Scale(int value) { return value * 2; }\nnamespace ball {\nint Step(int x) { return x; }\n}  // namespace ball'
write_file b.cpp qvx::player $'double Scale(double value) { return value * 3; }\nnamespace path {\nint Step(int x) { return x; }\n}  // namespace path'
write_file c.cpp qvx::lib $'int Scale(int value) { return value * 4; }'

write_batch a.cpp b.cpp c.cpp
out=$(python3 "$top/scripts/check-batch-names" "$work/build") && fail "a name defined twice passed: $out"
echo "$out" | grep -q 'qvx::player::Scale in .*a.cpp, .*b.cpp' || fail "the clash was not named: $out"
echo "$out" | grep -q 'Step' && fail "names in named namespaces were taken as one: $out"
echo "$out" | grep -q 'qvx::lib' && fail "names of different namespaces were taken as one: $out"

write_batch a.cpp c.cpp
out=$(python3 "$top/scripts/check-batch-names" "$work/build") || fail "a batch without clashes failed: $out"
echo PASSED
