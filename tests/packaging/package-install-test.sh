#!/usr/bin/env bash
# `apt install ./PACKAGE.deb`, as the README installs, of the packages that
# package-test.sh left in PACKAGE_DIR, in a throw-away copy of this system: an
# overlay over / in a mount namespace of its own, with every change in a RAM file
# system that goes with the namespace. There:
#   - the wizard's package installs, and apt removes it again;
#   - with every Qt package removed, the headless tool's package installs with its
#     -dbgsym package (its dependencies are met without Qt), `kuvo-online-check
#     --help` runs, loads no Qt library, `man kuvo-online-check` shows its manual
#     page, and its debug information lies where its build id names it;
#   - a stripped program names file and line in its stack traces once its separate
#     debug file lies there, and not before (TRACE_TESTS, the stack-trace tests,
#     split as CPack splits the packaged programs).
#   package-install-test.sh PACKAGE_DIR VERSION WIZARD(ON|OFF) TRACE_TESTS
# Exit code 77, with the reason, when not root, when the namespace or the overlay
# cannot be made, or when there are no packages.
set -uo pipefail
namespaced=
if [[ ${1:-} == --inside ]]; then
  namespaced=$2  # an empty folder for the throw-away root
  shift 2
fi
packages=$(realpath "$1") version=$2 wizard=$3 trace_tests=$4
export LC_ALL=C.UTF-8
architecture=$(dpkg --print-architecture)
headless=$packages/kuvo-online-check_${version}-1_${architecture}.deb
headless_dbgsym=$packages/kuvo-online-check-dbgsym_${version}-1_${architecture}.deb
wizard_deb=$packages/kuvo-online-check-wizard_${version}-1_${architecture}.deb

skip() {
  echo "SKIP: $* (apt install runs only as root in a throw-away root file system)"
  exit 77
}

if [[ -z $namespaced ]]; then
  [[ -f $headless ]] || skip "no package $headless (package-test.sh builds it)"
  [[ $(id -u) -eq 0 ]] || skip "not root"
  command -v unshare >/dev/null || skip "no unshare"
  scratch=$(mktemp -d)
  unshare --mount --propagation private "$0" --inside "$scratch" "$packages" "$version" "$wizard" \
    "$trace_tests"
  status=$?
  rmdir "$scratch"
  exit $status
fi

mount -t tmpfs tmpfs "$namespaced" 2>/dev/null || skip "cannot mount a RAM file system"
mkdir "$namespaced/upper" "$namespaced/work" "$namespaced/root"
root=$namespaced/root
mount -t overlay overlay -o "lowerdir=/,upperdir=$namespaced/upper,workdir=$namespaced/work" "$root" \
  2>/dev/null || skip "cannot mount an overlay over /"
mount -t proc proc "$root/proc" || skip "cannot mount /proc"
mount --rbind /dev "$root/dev" || skip "cannot bind /dev"
mkdir -p "$root/tmp/packages"
cp "$packages"/*.deb "$root/tmp/packages/"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
inside() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 \
    MAN_DISABLE_SECCOMP=1 DEBIAN_FRONTEND=noninteractive /bin/bash -c "$1"
}
deb() { echo "/tmp/packages/$(basename "$1")"; }
# Slim container images tell dpkg to leave out manual pages; this root is thrown away.
inside "grep -l '^path-exclude' /etc/dpkg/dpkg.cfg.d/* 2>/dev/null | xargs -r rm -f"

# The packages' way in: apt installs local files and the dependencies they name.
install() {
  local files=()
  for p in "$@"; do files+=("$(deb "$p")"); done
  inside "apt install -y -q -o Dpkg::Use-Pty=0 ${files[*]}" 2>&1
}

if [[ $wizard == ON ]]; then
  out=$(install "$wizard_deb") || fail "apt install of the wizard: $out"
  inside 'test -x /usr/bin/KuvoOnlineCheck &&
    test -f /usr/share/applications/de.quendo.KuvoOnlineCheck.desktop' ||
    fail "the wizard's package installed no wizard"
  out=$(inside 'apt-get remove -y -q kuvo-online-check-wizard' 2>&1) || fail "removing the wizard: $out"
  inside 'test ! -e /usr/bin/KuvoOnlineCheck' || fail "removing the wizard's package left the wizard"
fi

qt=$(inside "dpkg-query -W -f '\${Package}\n' | grep -E '^(libqt6|qt6-)' | xargs")
if [[ -n $qt ]]; then
  out=$(inside "apt-get purge -y -q $qt" 2>&1) || fail "cannot remove Qt: $out"
fi
inside 'ls /usr/lib/*/libQt6Core.so* >/dev/null 2>&1' && fail "a Qt library is left"
out=$(install "$headless" "$headless_dbgsym") || fail "apt install of the headless tool without Qt: $out"
for package in kuvo-online-check kuvo-online-check-dbgsym; do
  [[ $(inside "dpkg-query -W -f '\${Status}' $package") == "install ok installed" ]] ||
    fail "the package $package is not installed"
done
help=$(inside 'kuvo-online-check --help') || fail "kuvo-online-check --help"
[[ $help == Aufruf:* ]] || fail "kuvo-online-check --help printed: $help"
inside 'ldd /usr/bin/kuvo-online-check' | grep -qi qt && fail "kuvo-online-check loads Qt"
manual=$(inside 'MANWIDTH=80 man kuvo-online-check 2>&1 | cat')
[[ $manual == *BEZEICHNUNG*kuvo-online-check*RÜCKGABEWERT* ]] || fail "man kuvo-online-check: $manual"

# debug_file PROGRAM: where a -dbgsym package puts the debug information of PROGRAM.
debug_file() {
  local id
  id=$(readelf -n "$1" | sed -n 's/^ *Build ID: //p')
  echo "$root/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
}
[[ -f $(debug_file "$root/usr/bin/kuvo-online-check") ]] ||
  fail "no debug file for /usr/bin/kuvo-online-check where its build id names it"

program=$root/tmp/stacktrace-tests
cp "$trace_tests" "$program"
debug=$(debug_file "$program")
mkdir -p "${debug%/*}"
objcopy --only-keep-debug "$program" "$debug" && objcopy --strip-unneeded "$program" ||
  fail "cannot split the stack-trace tests"
filter=--gtest_filter=StackTraceTest.CaptureNamesTheRaisingCodeWithFileAndLine
mv "$debug" "$debug.away"
inside "/tmp/stacktrace-tests $filter" >/dev/null 2>&1 &&
  fail "without its debug file, the stripped program still names file and line"
mv "$debug.away" "$debug"
out=$(inside "/tmp/stacktrace-tests $filter" 2>&1) ||
  fail "the stripped program does not find its debug file by build id: $out"

[[ $failures -eq 0 ]] && echo "installed with apt install as expected"
[[ $failures -eq 0 ]]
