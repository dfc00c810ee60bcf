#!/usr/bin/env bash
# Runs a command inside its own virtual X server (1440 × 900, 24 bits, or the screens that
# XVFB_SCREENS gives as Xvfb's options). The server picks a free
# display number itself (-displayfd), so any number of these can start at once. The command starts
# only once a client can connect; a server that never accepts one is replaced (up to three tries).
# -noreset: by default the server resets whenever its last client leaves, and refuses connections
# while it does, so a client starting just after a short-lived one (xdotool) could be turned away.
set -euo pipefail
fifo=$(mktemp -u)
mkfifo "$fifo"
server=
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=
  fi
}
trap 'stop_server; rm -f "$fifo"' EXIT

for attempt in 1 2 3; do
  # shellcheck disable=SC2086
  Xvfb -displayfd 3 ${XVFB_SCREENS:--screen 0 1440x900x24} -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  server=$!
  display=
  read -r display <"$fifo" || true
  if [ -n "$display" ]; then
    export DISPLAY=":$display"
    for _ in $(seq 50); do
      if xdotool getdisplaygeometry >/dev/null 2>&1; then
        "$@"
        exit $?
      fi
      sleep 0.1
    done
  fi
  stop_server
done
echo "with-xvfb: no virtual X server accepted a client" >&2
exit 1
