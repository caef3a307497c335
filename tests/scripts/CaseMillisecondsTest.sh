#!/usr/bin/env bash
# Runs scripts/case-milliseconds in a copy of its tree on a CTest log, with
# stand-ins for CTest and two test programs, and checks the cost table it
# writes: each case's row holds the longest run rounded up to a power of
# two of seconds, a row never falls, the cases the run left out keep their
# rows, and those no program lists any more lose them.
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/case-milliseconds"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/scripts" "$tree/tests" "$tree/stubs" "$tree/build/test/Testing/Temporary"
cp "$script" "$tree/scripts/case-milliseconds"

# One program runs on its own, the other behind a launcher, as the window
# tests do; a test without a gtest filter names no program. CTest's
# listing starts its log anew, as the real one does.
cat >"$tree/stubs/ctest" <<STUB
#!/bin/sh
echo "Start testing" >"\$2/Testing/Temporary/LastTest.log"
cat <<'JSON'
{
  "kind" : "ctestInfo",
  "tests" :
  [
    {
      "command" :
      [
        "$tree/stubs/core_tests",
        "--gtest_filter=Zero.*:Twice.*"
      ],
      "name" : "Zero,Twice"
    },
    {
      "command" :
      [
        "$tree/stubs/launcher",
        "$tree/stubs/window_tests",
        "--gtest_filter=Windows/Shown.Case/0"
      ],
      "name" : "Windows/Shown#1of1"
    },
    {
      "command" :
      [
        "bash",
        "$tree/stubs/SomeScriptTest.sh"
      ],
      "name" : "scripts.some_script"
    }
  ]
}
JSON
STUB
cat >"$tree/stubs/core_tests" <<'STUB'
#!/bin/sh
cat <<'LIST'
Running main() from gtest_main.cc
Zero.
  Instant
Twice.
  Case
Skipped.
  NeedsRoot
Renamed.
  NewName
Steady.
  Jitters
  LeftOut
LIST
STUB
cat >"$tree/stubs/window_tests" <<'STUB'
#!/bin/sh
cat <<'LIST'
Windows/Shown.
  Case/0  # GetParam() = 4-byte object <01-00 00-00>
Typed/0.  # TypeParam = int
  Reads
LIST
STUB
chmod +x "$tree/stubs/"*

cat >"$tree/tests/CaseMilliseconds.txt" <<'TABLE'
# An older header.
Renamed.OldName 4000
Steady.Jitters 16000
Steady.LeftOut 2000
Twice.Case 2000
Typed/0.Reads 1000
TABLE
# Twice.Case ran in two tests; the failed case's summary line and the
# skipped case's carry no time.
cat >"$tree/build/test/Testing/Temporary/LastTest.log" <<'LOG'
[ RUN      ] Zero.Instant
[       OK ] Zero.Instant (0 ms)
[       OK ] Twice.Case (300 ms)
[       OK ] Twice.Case (2500 ms)
[ RUN      ] Skipped.NeedsRoot
[  SKIPPED ] Skipped.NeedsRoot (1500 ms)
[       OK ] Renamed.NewName (12 ms)
[       OK ] Steady.Jitters (5100 ms)
[  FAILED  ] Windows/Shown.Case/0, where GetParam() = 4-byte object <01-00 00-00> (70000 ms)
[       OK ] Typed/0.Reads (999 ms)
[  SKIPPED ] 1 test, listed below:
[  SKIPPED ] Skipped.NeedsRoot
[  FAILED  ] Windows/Shown.Case/0, where GetParam() = 4-byte object <01-00 00-00>
LOG

cp "$tree/build/test/Testing/Temporary/LastTest.log" "$tree/run.log"

failures=0
fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}

(cd "$tree" && PATH="$tree/stubs:$PATH" bash scripts/case-milliseconds) || fail "the script exited $?"
# The renamed case's old row goes; the steady case keeps its row though it
# ran faster, and the left-out case its own.
cat >"$tree/wanted.txt" <<'TABLE'
Renamed.NewName 1000
Skipped.NeedsRoot 2000
Steady.Jitters 16000
Steady.LeftOut 2000
Twice.Case 4000
Typed/0.Reads 1000
Windows/Shown.Case/0 128000
Zero.Instant 1000
TABLE
grep -v '^#' "$tree/tests/CaseMilliseconds.txt" >"$tree/written.txt" || true
diff -u "$tree/wanted.txt" "$tree/written.txt" >&2 || fail "the table written differs from the one wanted"
cmp -s "$tree/run.log" "$tree/build/test/Testing/Temporary/LastTest.log" || fail "the run's log is not kept"

# A program the build left out would take all its cases' rows with it.
cp "$tree/tests/CaseMilliseconds.txt" "$tree/before.txt"
sed -i 's/"name" : "Zero,Twice"/"name" : "core_tests_NOT_BUILT"/' "$tree/stubs/ctest"
if (cd "$tree" && PATH="$tree/stubs:$PATH" bash scripts/case-milliseconds) 2>"$tree/err.log"; then
  fail "the script measured a build that lacks a program"
fi
grep -q 'core_tests_NOT_BUILT' "$tree/err.log" || fail "the script does not name the program the build lacks"
cmp -s "$tree/before.txt" "$tree/tests/CaseMilliseconds.txt" || fail "the table changed though the build lacks a program"

[ "$failures" -eq 0 ]
