#!/usr/bin/env bash
# Runs scripts/run-vanto in a copy of its tree with stand-ins for the
# dependency script, cmake and the program, and reads what it asked of
# them: a build folder configured as the script wants is not configured
# again at a later start, while one that is missing, half made, or made
# for another tree, build type or test choice is; the build and the
# program's start with its arguments happen every time.
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/run-vanto"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
tree=$(cd "$tree" && pwd -P)
log="$tree/calls.log"
mkdir -p "$tree/scripts" "$tree/stubs"
cp "$script" "$tree/scripts/run-vanto"

cat >"$tree/scripts/install-deps" <<STUB
#!/bin/sh
echo "install-deps \$*" >>"$log"
STUB
# Configuring writes the cache and build file as CMake does; a build makes
# the program, which notes its arguments.
cat >"$tree/stubs/cmake" <<STUB
#!/usr/bin/env bash
echo "cmake \$*" >>"$log"
if [ "\$1" = -S ]; then
  build=\$4
  mkdir -p "\$build"
  {
    echo "CMAKE_HOME_DIRECTORY:INTERNAL=\$(pwd -P)"
    for argument in "\$@"; do
      case "\$argument" in
        -DCMAKE_BUILD_TYPE=*) echo "CMAKE_BUILD_TYPE:STRING=\${argument#*=}" ;;
        -DVANTO_BUILD_TESTS=*) echo "VANTO_BUILD_TESTS:BOOL=\${argument#*=}" ;;
      esac
    done
  } >"\$build/CMakeCache.txt"
  : >"\$build/build.ninja"
else
  mkdir -p "\$2/Source/QtWindows"
  printf '#!/bin/sh\necho "Vanto \$*" >>"%s"\n' "$log" >"\$2/Source/QtWindows/Vanto"
  chmod +x "\$2/Source/QtWindows/Vanto"
fi
STUB
chmod +x "$tree/scripts/"* "$tree/stubs/"*

failures=0
fail() {
  echo "FAILED: $1" >&2
  sed 's/^/  /' "$log" >&2
  failures=$((failures + 1))
}
cache="$tree/build/release/CMakeCache.txt"

# Each case: what is done to the tree before a start, and whether that
# start must configure.
cases=(
  "fresh tree|:|yes"
  "second start|:|no"
  "build file lost|rm $tree/build/release/build.ninja|yes"
  "built for debugging|sed -i s/=Release/=Debug/ $cache|yes"
  "built with the tests|sed -i s/BOOL=OFF/BOOL=ON/ $cache|yes"
  "folder of another tree|sed -i s,INTERNAL=.*,INTERNAL=/elsewhere, $cache|yes"
  "third start|:|no"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name change configures <<<"$case"
  eval "$change"
  : >"$log"
  PATH="$tree/stubs:$PATH" bash "$tree/scripts/run-vanto" scene.vnb >/dev/null
  grep -qx 'install-deps program' "$log" || fail "$name: the program's packages are not checked"
  if grep -q '^cmake -S' "$log"; then configured=yes; else configured=no; fi
  [ "$configured" = "$configures" ] || fail "$name: configured: $configured, wanted: $configures"
  grep -q '^cmake --build build/release .*--target Vanto' "$log" || fail "$name: no build"
  [ "$(tail -n 1 "$log")" = "Vanto scene.vnb" ] || fail "$name: the program did not start last with its argument"
done

[ "$failures" -eq 0 ]
