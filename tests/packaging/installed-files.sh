#!/usr/bin/env bash
# `cmake --install` into a temporary DESTDIR with the prefix /usr, as a package
# installs: exactly the expected files arrive; the installed headless tool measures
# the demo installation as the built one does (embedded filter rules and URL table
# found), and writes log files with the example configuration placed beside it; the
# manual page renders without warnings; the desktop entry and the AppStream
# metadata pass desktop-file-validate and appstreamcli; the PNG icon is 256 px.
#   installed-files.sh BUILD_DIR DEMO_INSTALLATION VERSION WIZARD(ON|OFF)
# Exit code 77 when a checking tool is missing.
set -uo pipefail
build=$1 demo=$2 version=$3 wizard=$4
export LC_ALL=C.UTF-8

tools=(man file)
[[ $wizard == ON ]] && tools+=(desktop-file-validate appstreamcli)
for tool in "${tools[@]}"; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (scripts/install-dependencies installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dest=$work/dest
mkdir -p "$work/run" "$work/tmp"
if ! DESTDIR=$dest cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Exactly these files, nothing else (no test program, no build helper).
expected=(
  usr/bin/kuvo-online-check
  usr/share/bash-completion/completions/kuvo-online-check
  usr/share/doc/kuvo-online-check/kuvo-online-check.logger.cfg.example.json
  usr/share/man/man1/kuvo-online-check.1.gz
  usr/share/zsh/vendor-completions/_kuvo-online-check
)
if [[ $wizard == ON ]]; then
  expected+=(
    usr/bin/KuvoOnlineCheck
    usr/share/applications/de.quendo.KuvoOnlineCheck.desktop
    usr/share/icons/hicolor/256x256/apps/kuvo-online-check.png
    usr/share/icons/hicolor/scalable/apps/kuvo-online-check.svg
    usr/share/metainfo/de.quendo.KuvoOnlineCheck.metainfo.xml
  )
fi
installed=$(cd "$dest" && find . -type f -o -type l | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[[ $installed == "$wanted" ]] || fail "installed files differ: $(diff <(echo "$wanted") <(echo "$installed") | grep '^[<>]' | xargs)"

# The headless tool, installed, run in an empty working folder.
tool=$dest/usr/bin/kuvo-online-check
[[ -x $tool ]] || fail "$tool is not executable"
(cd "$work/run" && "$tool" --version) | grep -qx "kuvo-online-check $version" ||
  fail "--version does not print $version"
(cd "$work/run" && "$tool" --help >/dev/null) || fail "--help"
installed_result=$(cd "$work/run" && TMPDIR=$work/tmp "$tool" --json --quiet "$demo/")
status=$?
built_result=$(cd "$work/run" && TMPDIR=$work/tmp "$build/bin/kuvo-online-check" --json --quiet "$demo/")
[[ $status -eq 0 ]] || fail "the installed tool ends with $status on the demo installation"
[[ $installed_result == *'"quendoDir"'* && $installed_result == "$built_result" ]] ||
  fail "the installed tool measures the demo installation otherwise: $installed_result"
(cd "$work/run" && "$tool" --url >/dev/null) || fail "the installed tool finds no URL table"
[[ -z $(ls -A "$work/tmp") ]] || fail "log files without a logger configuration"

[[ $(stat -c %a "$dest/var/log/kuvo-online-check" 2>/dev/null) == 700 ]] ||
  fail "no log folder /var/log/kuvo-online-check for root alone"

# The example configuration logs where the system keeps logs: for a user below
# $XDG_STATE_HOME, for root in /var/log, which a mount namespace of its own
# replaces by an empty one (without the right to make one, root's run is skipped).
cp "$dest/usr/share/doc/kuvo-online-check/kuvo-online-check.logger.cfg.example.json" \
   "$dest/usr/bin/kuvo-online-check.logger.cfg.json"
if [[ $(id -u) -ne 0 ]]; then
  logged=$(cd "$work/run" && XDG_STATE_HOME=$work/state "$tool" --json --quiet "$demo/" >/dev/null &&
    stat -c %a "$work/state/kuvo-online-check" && cat "$work/state/kuvo-online-check/"*.log)
elif unshare --mount true 2>/dev/null; then
  logged=$(cd "$work/run" && unshare --mount sh -c \
    'mount -t tmpfs none /var/log && "$1" --json --quiet "$2/" >/dev/null &&
     stat -c %a /var/log/kuvo-online-check && cat /var/log/kuvo-online-check/*.log' \
    sh "$tool" "$demo")
else
  echo "NOTE: root without the right to mount: the example configuration's log is not run"
  logged=skipped
fi
[[ $logged == skipped || $logged == 700*"kuvo-online-check $version started"* ]] ||
  fail "no log file for root alone with the configuration beside the installed tool"
[[ -z $(ls -A "$work/tmp") ]] || fail "log files in the temporary folder"
rm "$dest/usr/bin/kuvo-online-check.logger.cfg.json"

# The manual page as man shows it.
page=$dest/usr/share/man/man1/kuvo-online-check.1.gz
shown=$(MANWIDTH=80 man --warnings -l "$page" 2>"$work/man.err")
[[ ! -s $work/man.err ]] || fail "man warns: $(cat "$work/man.err")"
[[ $shown == *BEZEICHNUNG*kuvo-online-check*RÜCKGABEWERT*DATEIEN*BEISPIELE* ]] ||
  fail "the manual page lacks a section"
[[ $shown == *"Kuvo-Online-Check $version"* ]] || fail "the manual page does not name version $version"

# The completions load in their shells.
bash --norc -c "source '$dest/usr/share/bash-completion/completions/kuvo-online-check' &&
  complete -p kuvo-online-check" >/dev/null || fail "the bash completion does not load"
if command -v zsh >/dev/null; then
  zsh -n "$dest/usr/share/zsh/vendor-completions/_kuvo-online-check" || fail "the zsh completion"
fi

if [[ $wizard == ON ]]; then
  share=$dest/usr/share
  desktop=$share/applications/de.quendo.KuvoOnlineCheck.desktop
  metainfo=$share/metainfo/de.quendo.KuvoOnlineCheck.metainfo.xml
  [[ -x $dest/usr/bin/KuvoOnlineCheck ]] || fail "the wizard is not executable"
  report=$(desktop-file-validate "$desktop" 2>&1) && [[ $report != *error* && $report != *warning* ]] ||
    fail "desktop-file-validate: $report"
  grep -qx 'Exec=KuvoOnlineCheck' "$desktop" || fail "the desktop entry starts another program"
  grep -qx 'Icon=kuvo-online-check' "$desktop" || fail "the desktop entry names another icon"
  report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
  report=$(appstreamcli validate-tree --no-net "$dest/usr" 2>&1) || fail "appstreamcli validate-tree: $report"
  grep -q '<launchable type="desktop-id">de.quendo.KuvoOnlineCheck.desktop</launchable>' "$metainfo" ||
    fail "the metadata launches another desktop entry"
  file -b "$share/icons/hicolor/256x256/apps/kuvo-online-check.png" | grep -q '^PNG image data, 256 x 256,' ||
    fail "the PNG icon is not 256 x 256: $(file -b "$share/icons/hicolor/256x256/apps/kuvo-online-check.png")"
fi

[[ $failures -eq 0 ]] && echo "installed files as expected"
[[ $failures -eq 0 ]]
