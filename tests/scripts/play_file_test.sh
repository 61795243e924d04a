#!/usr/bin/env bash
# scripts/play FILE on the virtual display, as a user runs it from another
# folder (whose name has a blank):
#
#   play_file_test.sh written BUILD_DIR
#       an application our writer made, with two frames, plays and ends on
#       the quit command with exit code 0
#   play_file_test.sh foreign BUILD_DIR
#       a file that is not an application gives the program's own message,
#       in one line, and a non-zero exit; so does a file that is missing
#
# The application is written in the tests' prefix: scripts/play's prefix is
# used only under its lock, by scripts/play itself.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
case_name=${1:?case}
build=$(cd "${2:?build folder}" && pwd)
folder="$build/play file test/$case_name"
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"

fail() {
  echo "FAILED: $1"
  exit 1
}
windows_path() { local path=$1; echo "Z:${path//\//\\}"; }
# The window must show, and the program end, within this time.
export QVX_PLAY_QUIT_WITHIN_MS=20000
play() { DISPLAY= "$top/scripts/play" "$@"; }

case $case_name in
  written)
    "$top/scripts/wine-run" "$build/bin/qvxwrite.exe" -application "$(windows_path "$folder/two frames.kdn")" \
      -frames 2 || fail "qvxwrite could not write the application"
    output=$(play "two frames.kdn" 2>&1)
    status=$?
    echo "$output"
    [ "$status" = 0 ] || fail "scripts/play ended with $status"
    grep -qx "play: no usable display; playing on the virtual display :[0-9]*" <<<"$output" ||
      fail "not played on the virtual display"
    grep -qx "play: qvxplay ended with exit code 0" <<<"$output" || fail "no exit code 0 reported"
    ;;
  foreign)
    printf 'Shopping list: bread, milk.\n' >notes.txt
    errors=$(play notes.txt 2>&1 >/dev/null)
    status=$?
    echo "$errors"
    [ "$status" != 0 ] || fail "a file that is not an application ended with 0"
    [ "$errors" = "play: notes.txt: This is not an application file!" ] || fail "not the program's message alone"

    errors=$(play missing.kdn 2>&1 >/dev/null)
    status=$?
    echo "$errors"
    [ "$status" != 0 ] || fail "a missing file ended with 0"
    [ "$errors" = "play: missing.kdn: no such file" ] || fail "not one line saying the file is missing"
    ;;
  *)
    fail "no case $case_name"
    ;;
esac
rm -rf "$folder"
echo "passed"
