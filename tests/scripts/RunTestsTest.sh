#!/usr/bin/env bash
# Runs scripts/run-tests in a copy of its tree with stand-ins for the
# builds, CTest and the fuzzing, each made to fail in turn: a failing stage
# must not keep the later ones from running, the end must list each
# failure, and the command must fail whenever one did. A build held back
# beside tests must go on at normal priority once they end.
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/run-tests"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
log="$tree/calls.log"
mkdir -p "$tree/scripts" "$tree/tests/support" "$tree/stubs"
cp "$script" "$tree/scripts/run-tests"

# FAIL names the stand-ins that fail in a case. A build at the lowest
# priority takes a while, and says so if it is not stopped.
cat >"$tree/scripts/install-deps" <<'STUB'
#!/bin/sh
STUB
cat >"$tree/scripts/run-fuzz" <<STUB
#!/bin/sh
echo "run-fuzz \$*" >>"$log"
echo "niceness \$(nice): run-fuzz \$*" >>"$log"
case " \$FAIL " in *" fuzz "*) [ "\$1" = --build-only ] || exit 1 ;; esac
[ "\$(nice)" = 0 ] || { sleep 10; echo "run-fuzz \$* ran to its end held back" >>"$log"; }
STUB
# A launcher that fails before CTest runs leaves no list of failed tests.
cat >"$tree/tests/support/RunOnOwnXServer.sh" <<'STUB'
#!/bin/sh
case " $FAIL " in *" launcher:$3 "*) exit 1 ;; esac
exec "$@"
STUB
cat >"$tree/stubs/cmake" <<'STUB'
#!/bin/sh
[ "$1" = -S ] && mkdir -p "$4"
exit 0
STUB
cat >"$tree/stubs/ninja" <<STUB
#!/bin/sh
echo "niceness \$(nice): ninja \$*" >>"$log"
case " \$FAIL " in *" plain-build "*) exit 1 ;; esac
[ "\$(nice)" = 0 ] || { sleep 10; echo "ninja \$* ran to its end held back" >>"$log"; }
STUB
# A failing run lists its failed tests where CTest does.
cat >"$tree/stubs/ctest" <<STUB
#!/bin/sh
build=\$2
echo "ctest \$build" >>"$log"
case " \$FAIL " in *" \$build "*)
  mkdir -p "\$build/Testing/Temporary"
  echo "7:Broken.Case" >"\$build/Testing/Temporary/LastTestsFailed.log"
  exit 8 ;;
esac
STUB
chmod +x "$tree/scripts/"* "$tree/tests/support/"* "$tree/stubs/"*

failures=0
fail() {
  echo "FAILED: $1" >&2
  sed 's/^/  /' "$log" "$tree/out.log" >&2
  failures=$((failures + 1))
}

# Each case: the stand-ins that fail, the stages that must still run
# (in the log, in order), and the lines the failure list must hold.
cases=(
  "||ctest build/test,ctest build/plain,run-fuzz |"
  "build/test||ctest build/test,ctest build/plain,run-fuzz |test in build/test: Broken.Case"
  "build/plain||ctest build/test,ctest build/plain,run-fuzz |test in build/plain: Broken.Case"
  "build/test build/plain||ctest build/test,ctest build/plain,run-fuzz |test in build/test: Broken.Case,test in build/plain: Broken.Case"
  "plain-build||ctest build/test,run-fuzz |the build logged in build/plain.log"
  "fuzz||ctest build/test,ctest build/plain,run-fuzz |the fuzzing (findings in build/fuzz/findings/)"
  "launcher:build/test||ctest build/plain,run-fuzz |the tests in build/test did not run to their end"
  "launcher:build/plain||ctest build/test,run-fuzz |the tests in build/plain did not run to their end"
)
for case in "${cases[@]}"; do
  IFS='|' read -r failing _ stages listed <<<"$case"
  : >"$log"
  status=0
  (cd "$tree" && FAIL="$failing" PATH="$tree/stubs:$PATH" bash scripts/run-tests) >"$tree/out.log" 2>&1 || status=$?
  name="failing: ${failing:-nothing}"
  ran=$(grep -E '^(ctest|run-fuzz ?$)' "$log" | paste -sd, -)
  [ "$ran" = "$stages" ] || fail "$name: ran '$ran', wanted '$stages'"
  if [ -z "$listed" ]; then
    [ "$status" = 0 ] || fail "$name: exited $status"
    grep -q '^Failed:' "$tree/out.log" && fail "$name: a failure is listed"
  else
    [ "$status" != 0 ] || fail "$name: exited 0"
    IFS=, read -ra wanted <<<"$listed"
    for line in "${wanted[@]}"; do
      grep -qxF "  $line" "$tree/out.log" || fail "$name: '$line' is not listed"
    done
  fi
  rm -rf "$tree/build"
done

# Once the tests it ran beside have ended, each build is stopped and goes
# on in the foreground at normal priority on every core.
: >"$log"
(cd "$tree" && PATH="$tree/stubs:$PATH" bash scripts/run-tests) >"$tree/out.log" 2>&1 || fail "exited $?"
ran=$(grep -E '^(ctest|niceness 0|.*held back$)' "$log" | paste -sd, -)
wanted="ctest build/test,niceness 0: ninja -C build/plain -j $(nproc),ctest build/plain"
wanted+=",niceness 0: run-fuzz --build-only,niceness 0: run-fuzz "
[ "$ran" = "$wanted" ] || fail "builds after the tests: ran '$ran', wanted '$wanted'"

[ "$failures" -eq 0 ]
