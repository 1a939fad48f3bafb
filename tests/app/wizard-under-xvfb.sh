#!/usr/bin/env bash
# The wizard in a real X window: it starts, shows its first page with the window
# class that the desktop entry's StartupWMClass names, and ends when the close box
# is used there.
#   wizard-under-xvfb.sh WIZARD CLOSER DESKTOP_ENTRY
# Skips (exit 77) where no X server can be started.
set -uo pipefail
wizard=$1
closer=$2
class=$(sed -n 's/^StartupWMClass=//p' "$3")
if [[ -z $class ]]; then
  echo "$3 names no StartupWMClass"
  exit 1
fi
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed: skipped"
  exit 77
fi
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$0" & pid=$!
  if ! "$1" "Quendo Kuvo Online Check" 30 "$2"; then kill $pid; exit 1; fi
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
' "$wizard" "$closer" "$class"
