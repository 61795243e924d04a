#!/usr/bin/env bash
# scripts/run-test-program against a stand-in test program that lists two
# suites (Suite: A and B; Other: C) and prints its runs as a GoogleTest
# program does:
#   - every test passes: each suite runs once, in a process of its own;
#   - Suite.B fails once, then passes alone: it runs again by name, is
#     printed as repeated, and the program passes;
#   - Suite.B fails every time: the program fails;
#   - Other's run ends with no summary (a crash): the suite runs whole
#     again, and the test that was running is printed as repeated.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $1"
  exit 1
}

cat > "$work/program" <<'PROGRAM'
#!/usr/bin/env bash
case_name=$1
shift
echo "$*" >> "$STATE/$case_name.args"
if [ "$*" = "--gtest_list_tests" ]; then
  printf 'Suite.\n  A\n  B\nOther.\n  C\n'
  exit 0
fi
count() {  # the runs so far of a test, this one counted
  local runs=$(($(cat "$STATE/$case_name.$1" 2>/dev/null || echo 0) + 1))
  echo "$runs" > "$STATE/$case_name.$1"
  echo "$runs"
}
pass() { echo "[ RUN      ] $1"; echo "[       OK ] $1 (1 ms)"; }
summary() { echo "[==========] $1 tests from 1 test suite ran. (3 ms total)"; }
case "$*" in
  --gtest_filter=Suite.\*)
    pass Suite.A
    runs=$(count B)
    echo "[ RUN      ] Suite.B"
    if [ "$case_name" = broken ] || { [ "$case_name" = flaky ] && [ "$runs" = 1 ]; }; then
      echo "[  FAILED  ] Suite.B (1 ms)"
      summary 2
      echo "[  FAILED  ] 1 test, listed below:"
      echo "[  FAILED  ] Suite.B"
      exit 1
    fi
    echo "[       OK ] Suite.B (1 ms)"
    summary 2 ;;
  --gtest_filter=Suite.B)
    [ "$case_name" = broken ] && { echo "[ RUN      ] Suite.B"; echo "[  FAILED  ] Suite.B (1 ms)"; summary 1; exit 1; }
    pass Suite.B
    summary 1 ;;
  --gtest_filter=Other.\*)
    echo "[ RUN      ] Other.C"
    [ "$case_name" = crash ] && [ "$(count C)" = 1 ] && exit 3
    echo "[       OK ] Other.C (1 ms)"
    summary 1 ;;
  *)
    echo "unexpected arguments: $*"
    exit 2 ;;
esac
PROGRAM
chmod +x "$work/program"
export STATE=$work

check() {  # case, expected exit status, expected "Repeated:" line or ""
  local output status
  output=$("$top/scripts/run-test-program" "$work/program" "$1")
  status=$?
  [ "$status" = "$2" ] || fail "$1: exit status $status, not $2: $output"
  if [ -n "$3" ]; then
    grep -qx "$3" <<<"$output" || fail "$1: no line \"$3\" in: $output"
  else
    ! grep -q '^Repeated:' <<<"$output" || fail "$1: a repeat was reported: $output"
  fi
}

check passing 0 ""
[ "$(cat "$work/passing.args")" = $'--gtest_list_tests\n--gtest_filter=Suite.*\n--gtest_filter=Other.*' ] ||
  fail "passing: not one process per suite: $(cat "$work/passing.args")"
check flaky 0 "Repeated: Suite.B"
grep -qx -- "--gtest_filter=Suite.B" "$work/flaky.args" || fail "flaky: the failed test was not run again alone"
check broken 1 ""
check crash 0 "Repeated: Other.C"
[ "$(grep -c -- '--gtest_filter=Other.\*' "$work/crash.args")" = 2 ] || fail "crash: the suite was not run again whole"
echo "passed"
