#!/usr/bin/env bash
# Runs a command on a virtual X server of its own, so that window tests run
# side by side without taking the pointer, the keyboard focus or the screen
# from each other. The server picks a free display itself (-displayfd), which
# no other server starting at the same moment can take too, and tells us the
# number once it accepts clients. It goes when the command ends, however the
# command ends, and with the script if the script is killed outright.
#
#   RunOnOwnXServer.sh COMMAND [ARGUMENT...]
#
# VANTO_X_SCREEN sets the screen's size and depth (1280x1024x24 unless set).
set -u

# Longer than a loaded machine ever makes a server wait to start.
readonly start_patience_s=120

workdir=$(mktemp -d "${TMPDIR:-/tmp}/vanto-x.XXXXXX")
server=
watchdog=
command=

stop_server() {
  if [[ -n $command ]]; then
    kill "$command" 2>/dev/null
  fi
  if [[ -n $watchdog ]]; then
    kill "$watchdog" 2>/dev/null
  fi
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$workdir"
}
trap stop_server EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Without -noreset the server resets whenever its last client leaves, and a
# client connecting during that moment is refused.
mkfifo "$workdir/display"
Xvfb -displayfd 3 -screen 0 "${VANTO_X_SCREEN:-1280x1024x24}" -noreset \
  3>"$workdir/display" </dev/null >"$workdir/server.log" 2>&1 &
server=$!

# A script killed with SIGKILL runs no trap; this leaves no server behind.
script=$$
(
  while kill -0 "$script" 2>/dev/null; do sleep 1; done
  kill "$server" 2>/dev/null
) </dev/null >/dev/null 2>&1 &
watchdog=$!

# The server writes its display number once it is ready; a server that
# fails first closes the pipe with nothing written.
display=
read -r -t "$start_patience_s" display <"$workdir/display"
if [[ ! $display =~ ^[0-9]+$ ]]; then
  echo "RunOnOwnXServer: the X server did not start:" >&2
  cat "$workdir/server.log" >&2
  exit 1
fi

# In the background and waited for, so that a signal reaches the traps
# (and so the server's end) while the command still runs.
DISPLAY=":$display" "$@" &
command=$!
wait "$command"
status=$?
command=
exit "$status"
