#!/usr/bin/env bash
# `dpkg -i` of the packages that package-test.sh left in PACKAGE_DIR, in a
# throw-away copy of this system: an overlay over / in a mount namespace of its own,
# with every change in a RAM file system that goes with the namespace. There:
#   - the wizard's package installs, and dpkg -r removes it again;
#   - with every Qt package removed, the headless tool's package installs (its
#     dependencies are met without Qt), `kuvo-online-check --help` runs, loads no Qt
#     library, and `man kuvo-online-check` shows its manual page.
#   package-install-test.sh PACKAGE_DIR VERSION WIZARD(ON|OFF)
# Exit code 77, with the reason, when not root, when the namespace or the overlay
# cannot be made, or when there are no packages.
set -uo pipefail
namespaced=
if [[ ${1:-} == --inside ]]; then
  namespaced=$2  # an empty folder for the throw-away root
  shift 2
fi
packages=$(realpath "$1") version=$2 wizard=$3
export LC_ALL=C.UTF-8
architecture=$(dpkg --print-architecture)
headless=$packages/kuvo-online-check_${version}-1_${architecture}.deb
wizard_deb=$packages/kuvo-online-check-wizard_${version}-1_${architecture}.deb

skip() {
  echo "SKIP: $* (dpkg -i runs only as root in a throw-away root file system)"
  exit 77
}

if [[ -z $namespaced ]]; then
  [[ -f $headless ]] || skip "no package $headless (package-test.sh builds it)"
  [[ $(id -u) -eq 0 ]] || skip "not root"
  command -v unshare >/dev/null || skip "no unshare"
  scratch=$(mktemp -d)
  unshare --mount --propagation private "$0" --inside "$scratch" "$packages" "$version" "$wizard"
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

if [[ $wizard == ON ]]; then
  out=$(inside "dpkg -i $(deb "$wizard_deb")" 2>&1) || fail "dpkg -i of the wizard: $out"
  inside 'test -x /usr/bin/KuvoOnlineCheck &&
    test -f /usr/share/applications/de.quendo.KuvoOnlineCheck.desktop' ||
    fail "the wizard's package installed no wizard"
  out=$(inside 'dpkg -r kuvo-online-check-wizard' 2>&1) || fail "dpkg -r of the wizard: $out"
  inside 'test ! -e /usr/bin/KuvoOnlineCheck' || fail "dpkg -r left the wizard behind"
fi

qt=$(inside "dpkg-query -W -f '\${Package}\n' | grep -E '^(libqt6|qt6-)' | xargs")
if [[ -n $qt ]]; then
  out=$(inside "dpkg --purge --force-depends $qt" 2>&1) || fail "cannot remove Qt: $out"
fi
inside 'ls /usr/lib/*/libQt6Core.so* >/dev/null 2>&1' && fail "a Qt library is left"
out=$(inside "dpkg -i $(deb "$headless")" 2>&1) || fail "dpkg -i of the headless tool without Qt: $out"
[[ $(inside "dpkg-query -W -f '\${Status}' kuvo-online-check") == "install ok installed" ]] ||
  fail "the headless tool's package is not installed"
help=$(inside 'kuvo-online-check --help') || fail "kuvo-online-check --help"
[[ $help == Aufruf:* ]] || fail "kuvo-online-check --help printed: $help"
inside 'ldd /usr/bin/kuvo-online-check' | grep -qi qt && fail "kuvo-online-check loads Qt"
manual=$(inside 'MANWIDTH=80 man kuvo-online-check 2>&1 | cat')
[[ $manual == *BEZEICHNUNG*kuvo-online-check*RÜCKGABEWERT* ]] || fail "man kuvo-online-check: $manual"

[[ $failures -eq 0 ]] && echo "installed with dpkg -i as expected"
[[ $failures -eq 0 ]]
