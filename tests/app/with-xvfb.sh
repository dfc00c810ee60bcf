#!/usr/bin/env bash
# Runs a command inside its own virtual X server (1440 × 900, 24 bits). The server picks a free
# display number itself (-displayfd), so any number of these can start at once.
set -euo pipefail
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$fifo"' EXIT
read -r display <"$fifo" || true
if [ -z "${display:-}" ]; then
  echo "with-xvfb: the virtual X server did not start" >&2
  exit 1
fi
export DISPLAY=":$display"
"$@"
