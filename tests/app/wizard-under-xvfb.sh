#!/usr/bin/env bash
# The wizard in a real X window: it starts, shows its first page, and ends when the
# close box is used there.
#   wizard-under-xvfb.sh WIZARD CLOSER
# Skips (exit 77) where no X server can be started.
set -uo pipefail
wizard=$1
closer=$2
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed: skipped"
  exit 77
fi
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$0" & pid=$!
  if ! "$1" "Quendo Kuvo Online Check" 30; then kill $pid; exit 1; fi
  for _ in $(seq 100); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 $pid 2>/dev/null; then
    echo "the wizard did not close"
    kill $pid
    exit 1
  fi
  wait $pid
' "$wizard" "$closer"
