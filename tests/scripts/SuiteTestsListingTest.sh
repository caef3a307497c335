#!/usr/bin/env bash
# Runs tests/SuiteTestsListing.cmake on a stand-in test program and a table
# of measured cases, and checks the CTest entries it writes: a long suite is
# dealt out by its cases' costs, so that a case much longer than the others
# gets an entry and a time limit of its own; every limit comes from the
# entry's own cases, with its floor, its ceiling and room for unmeasured
# cases; suites of a few short cases share an entry; a row of the table
# that is not a case and its milliseconds is warned of.
set -euo pipefail
listing="$(cd "$(dirname "$0")/.." && pwd)/SuiteTestsListing.cmake"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cat >"$scratch/program" <<'PROGRAM'
#!/bin/sh
cat <<'LIST'
Patch.
  RandomEdits
  Small1
  Small2
  Small3
Keys/Held.
  Hold/Fast  # GetParam() = 4-byte object <01-00 00-00>
  Hold/Slow  # GetParam() = 4-byte object <02-00 00-00>
Short.
  One
Tiny.
  One
Many.
  One
  Two
  Three
  Four
  Five
Fresh.
  Unmeasured
Huge.
  Endless
LIST
PROGRAM
chmod +x "$scratch/program"
# The most each case takes, rounded up to a power of two of seconds.
cat >"$scratch/costs.txt" <<'COSTS'
# milliseconds
Patch.RandomEdits 64000
Patch.Small1 4000
Patch.Small2 4000
Patch.Small3 2000
Keys/Held.Hold/Fast 32000
Keys/Held.Hold/Slow 16000
Short.One 2000
Tiny.One 1000
Many.One 1000
Many.Two 1000
Many.Three 1000
Many.Four 1000
Many.Five 1000
Fresh.Unmeasured
Huge.Endless 128000
COSTS

cmake -Dprogram="$scratch/program" -Dsuites_file="$scratch/suites.cmake" -Dfilter='*' \
  -Dworking_directory="$scratch" -Dcosts_file="$scratch/costs.txt" -Dcase_cost=1 -Dcase_timeout=600 \
  -Dlauncher= -Dproperties= -P "$listing" 2>"$scratch/warnings.log"

failures=0
grep -qF '"Fresh.Unmeasured"' "$scratch/warnings.log" ||
  { echo "FAIL: no warning of the row without milliseconds" >&2; failures=$((failures + 1)); }
# An entry's gtest filter, its cost and its time limit, as CTest gets them.
expect_entry() {
  local name=$1 filter=$2 cost=$3 timeout=$4
  grep -qxF "add_test([==[$name]==] [==[$scratch/program]==] [==[--gtest_filter=$filter]==])" "$scratch/suites.cmake" ||
    { echo "FAIL: no entry $name running $filter" >&2; failures=$((failures + 1)); return; }
  grep -qF "set_tests_properties([==[$name]==] PROPERTIES WORKING_DIRECTORY [==[$scratch]==] COST $cost TIMEOUT $timeout)" \
    "$scratch/suites.cmake" || { echo "FAIL: $name wants cost $cost, limit $timeout" >&2; failures=$((failures + 1)); }
}

# The long case alone, its limit from its own length; the rest together.
expect_entry 'Patch#1of2' 'Patch.RandomEdits' 64 896
expect_entry 'Patch#2of2' 'Patch.Small2:Patch.Small1:Patch.Small3' 10 300
expect_entry 'Keys/Held#1of2' 'Keys/Held.Hold/Fast' 32 448
expect_entry 'Keys/Held#2of2' 'Keys/Held.Hold/Slow' 16 300
expect_entry 'Short,Tiny,Many' 'Short.*:Tiny.*:Many.*' 8 300
expect_entry 'Fresh' 'Fresh.*' 1 900
expect_entry 'Huge' 'Huge.*' 128 900
entries=$(grep -c '^add_test' "$scratch/suites.cmake")
[ "$entries" = 7 ] || { echo "FAIL: $entries entries, wanted 7" >&2; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] || { sed 's/^/  /' "$scratch/suites.cmake" >&2; exit 1; }
