#!/usr/bin/env bash
# Runs commands through tests/support/RunOnOwnXServer.sh and checks that each
# gets a server of its own, that the command's exit status comes back, and
# that the server is gone afterwards however the command or the script
# itself ended: normally, by a crash, or killed outright.
set -uo pipefail
run="$(cd "$(dirname "$0")/.." && pwd)/support/RunOnOwnXServer.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# What the command prints: its display, the server's process (its sibling,
# started by the same script) and its own process.
report='echo "$DISPLAY $(pgrep -P $PPID -x Xvfb) $$"'

# The server must be gone within a few seconds.
expect_gone() {
  local server=$1 what=$2
  for _ in $(seq 50); do
    kill -0 "$server" 2>/dev/null || return 0
    sleep 0.1
  done
  fail "the server $server outlived $what"
}

"$run" bash -c "$report; exit 7" >"$scratch/first"
status=$?
[[ $status == 7 ]] || fail "exit status $status instead of 7"
read -r first_display first_server _ <"$scratch/first"
[[ $first_display =~ ^:[0-9]+$ ]] || fail "no display given: '$first_display'"
expect_gone "$first_server" "a normal end"

# Two at once get two servers.
"$run" bash -c "$report; sleep 2" >"$scratch/a" &
"$run" bash -c "$report; sleep 2" >"$scratch/b" &
wait
read -r display_a _ <"$scratch/a"
read -r display_b _ <"$scratch/b"
[[ -n $display_a && $display_a != "$display_b" ]] || fail "two runs shared display '$display_a'"

"$run" bash -c "$report; kill -SEGV \$\$" >"$scratch/crash" 2>/dev/null
status=$?
[[ $status == 139 ]] || fail "a crash gave status $status instead of 139"
read -r _ crash_server _ <"$scratch/crash"
expect_gone "$crash_server" "a crashed command"

"$run" bash -c "$report; exec sleep 60" >"$scratch/killed" &
script=$!
for _ in $(seq 300); do
  [[ -s $scratch/killed ]] && break
  sleep 0.1
done
read -r _ killed_server command <"$scratch/killed" || fail "the command never started"
kill -KILL "$script"
expect_gone "$killed_server" "its script killed outright"
kill "$command" 2>/dev/null
echo "RunOnOwnXServer: all checks passed"
