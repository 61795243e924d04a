#!/usr/bin/env bash
# scripts/run-test-program against stand-in test programs that print as a
# GoogleTest program does:
#   - every test passes: one run, success;
#   - a test fails once, then passes alone: it runs again by name, is
#     printed as repeated, and the program passes;
#   - a test fails every time: the program fails after one more run;
#   - the run ends with no summary (a crash): it runs whole again, and the
#     test that was running is printed as repeated.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $1"
  exit 1
}

# A stand-in program: prints a run of Suite.A and Suite.B; $work/<case>
# counts its runs, and the case decides which outcome each run has.
cat > "$work/program" <<'PROGRAM'
#!/usr/bin/env bash
case_name=$1
shift
runs=$(($(cat "$STATE/$case_name" 2>/dev/null || echo 0) + 1))
echo "$runs" > "$STATE/$case_name"
echo "args: $*" >> "$STATE/$case_name.args"
summary() { echo "[==========] $1 tests from 1 test suite ran. (3 ms total)"; }
case "$case_name:$runs" in
  crash:1)
    echo "[ RUN      ] Suite.A"
    exit 3 ;;
  flaky:1 | broken:*)
    echo "[ RUN      ] Suite.A"
    echo "[       OK ] Suite.A (1 ms)"
    echo "[ RUN      ] Suite.B"
    echo "[  FAILED  ] Suite.B (1 ms)"
    summary 2
    echo "[  FAILED  ] 1 test, listed below:"
    echo "[  FAILED  ] Suite.B"
    exit 1 ;;
  *)
    echo "[ RUN      ] Suite.A"
    echo "[       OK ] Suite.A (1 ms)"
    summary 1
    echo "[  PASSED  ] 1 test."
    exit 0 ;;
esac
PROGRAM
chmod +x "$work/program"
export STATE=$work

check() {  # case, expected exit status, expected runs, expected "Repeated:" line or ""
  local output status
  output=$("$top/scripts/run-test-program" "$work/program" "$1")
  status=$?
  [ "$status" = "$2" ] || fail "$1: exit status $status, not $2"
  [ "$(cat "$work/$1")" = "$3" ] || fail "$1: $(cat "$work/$1") runs, not $3"
  if [ -n "$4" ]; then
    grep -qx "$4" <<<"$output" || fail "$1: no line \"$4\" in: $output"
  else
    ! grep -q '^Repeated:' <<<"$output" || fail "$1: a repeat was reported: $output"
  fi
}

check passing 0 1 ""
check flaky 0 2 "Repeated: Suite.B"
grep -qx -- "args: --gtest_filter=Suite.B" "$work/flaky.args" || fail "flaky: the failed test was not run again alone"
check broken 1 2 ""
check crash 0 2 "Repeated: Suite.A"
grep -qx -- "args: " "$work/crash.args" || fail "crash: the program was not run again whole"
echo "passed"
