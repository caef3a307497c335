#!/usr/bin/env bash
# Runs scripts/install-deps as a user without root on a machine that lacks
# every package and the comma-decimal locale, with sudo, id, dpkg-query and
# locale standing in, and reads what it asked sudo to do: apt waits for a
# package lock another manager holds, and the locale is registered in
# /etc/locale.gen and built by locale-gen, so a later reconfiguration of the
# locales package keeps it; the tools the window tests need are asked for.
# Then, with all but one package installed, only that one is asked for.
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps"
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
log="$stubs/sudo.log"
: >"$log"

cat >"$stubs/id" <<'STUB'
#!/bin/sh
echo 1000
STUB
cat >"$stubs/sudo" <<STUB
#!/bin/sh
echo "\$*" >>"$log"
if [ "\$1" = tee ]; then sed 's/^/stdin: /' >>"$log"; fi
STUB
cat >"$stubs/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$stubs/locale" <<'STUB'
#!/bin/sh
printf 'C\nC.utf8\nPOSIX\n'
STUB
chmod +x "$stubs"/*

PATH="$stubs:$PATH" bash "$script" >/dev/null

failures=0
fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}

grep -q 'apt-get.* update' "$log" || fail "no apt-get update"
grep -q 'apt-get.* install ' "$log" || fail "no apt-get install"
# The window tests fail without the tools these bring: the desktop entry's
# and file types' checkers, the window manager and the X test extension.
for package in desktop-file-utils shared-mime-info openbox libxtst-dev; do
  grep 'apt-get.* install ' "$log" | grep -qw -- "$package" || fail "the test packages lack $package"
done
while IFS= read -r line; do
  case "$line" in
    *"-o DPkg::Lock::Timeout=600"*) ;;
    *) fail "apt-get fails at once on a held lock: $line" ;;
  esac
done < <(grep 'apt-get' "$log")

grep -q 'localedef' "$log" && fail "a locale made by localedef alone is lost on reconfiguration"
grep -qx 'locale-gen' "$log" || fail "locale-gen does not build the locale"
if ! grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
  grep -qx 'tee -a /etc/locale.gen' "$log" || fail "the locale is not registered in /etc/locale.gen"
  grep -qx 'stdin: de_DE.UTF-8 UTF-8' "$log" || fail "the registered line is not the UTF-8 German locale"
fi

if [ "$failures" -ne 0 ]; then
  echo "sudo was asked:" >&2
  cat "$log" >&2
  exit 1
fi

# The program's packages all installed but the one named (none: all): the
# one alone is installed, and with none missing apt is not asked at all.
# Every start of the program runs this, and each query reads the whole
# package database, so all packages are asked about in one query.
queries="$stubs/queries.log"
for absent in "" ninja-build libgl1-mesa-dri; do
  cat >"$stubs/dpkg-query" <<STUB
#!/bin/sh
echo query >>"$queries"
shift 2
for package in "\$@"; do
  [ "\$package" = "$absent" ] || echo "\$package install ok installed"
done
STUB
  : >"$log"
  : >"$queries"
  PATH="$stubs:$PATH" bash "$script" program >/dev/null
  query_count=$(wc -l <"$queries")
  [ "$query_count" -eq 1 ] || fail "the packages were asked about in $query_count queries"
  installs=$(grep 'apt-get.* install ' "$log" | sed 's/.* -y --no-install-recommends //' || true)
  if [ "$installs" != "$absent" ]; then
    fail "with ${absent:-nothing} missing, apt installed: ${installs:-nothing}"
  fi
  if [ -z "$absent" ] && [ -s "$log" ]; then
    fail "with nothing missing, sudo was asked: $(cat "$log")"
  fi
done
[ "$failures" -eq 0 ]
