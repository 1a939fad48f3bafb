#!/usr/bin/env bash
# The Debian packages as CPack builds them from the build folder, inspected with
# dpkg-deb: names, version, maintainer, a description in English and German, the
# run-time dependencies that dpkg-shlibdeps found for each package's own program
# (none of the headless tool's is a Qt library), and each package's files; each
# program is stripped, and its -dbgsym package holds its debug information where
# its build id names it.
#   package-test.sh BUILD_DIR PACKAGE_DIR VERSION WIZARD(ON|OFF)
# Leaves the packages in PACKAGE_DIR for package-install-test.sh. Exit code 77 when
# a packaging tool is missing.
set -uo pipefail
build=$1 packages=$2 version=$3 wizard=$4
export LC_ALL=C.UTF-8

for tool in cpack dpkg-deb dpkg-shlibdeps file readelf; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (scripts/install-dependencies installs it)"
    exit 77
  fi
done

rm -rf "$packages"
mkdir -p "$packages"
if ! cpack --config "$build/CPackConfig.cmake" -B "$packages" >"$packages/cpack.log" 2>&1; then
  cat "$packages/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
rm -rf "$packages/_CPack_Packages"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
architecture=$(dpkg --print-architecture)

# check_package NAME DEPENDENCY_THAT_MUST_BE_THERE FILE...
check_package() {
  local name=$1 needed=$2
  shift 2
  local deb=$packages/${name}_${version}-1_${architecture}.deb
  if [[ ! -f $deb ]]; then
    fail "no package $deb"
    return
  fi
  local field
  for field in Package Version Architecture Maintainer Depends Description; do
    [[ -n $(dpkg-deb --field "$deb" "$field") ]] || fail "$name: no $field"
  done
  [[ $(dpkg-deb --field "$deb" Package) == "$name" ]] || fail "$name: another package name"
  [[ $(dpkg-deb --field "$deb" Version) == "$version-1" ]] || fail "$name: not version $version-1"
  [[ $(dpkg-deb --field "$deb" Maintainer) == *' <'*@*'>' ]] || fail "$name: maintainer without address"
  local description
  description=$(dpkg-deb --field "$deb" Description)
  [[ $description == *"storage"* && $description == *"Speicherpaket"* ]] ||
    fail "$name: the description is not in English and German: $description"
  local depends
  depends=$(dpkg-deb --field "$deb" Depends)
  [[ $depends == *libc6* && $depends == *"$needed"* ]] ||
    fail "$name: dpkg-shlibdeps did not see its program: Depends: $depends"
  dpkg-deb --info "$deb" >/dev/null || fail "$name: dpkg-deb --info"

  local contents
  contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
  local file
  for file in "$@"; do
    if [[ $file == !* ]]; then
      ! grep -qx "./${file#!}" <<<"$contents" || fail "$name holds ${file#!}"
    else
      grep -qx "./$file" <<<"$contents" || fail "$name lacks $file"
    fi
  done
}

# check_debug_symbols NAME PROGRAM: PROGRAM in NAME's package has no debug
# information of its own; NAME-dbgsym holds it as .build-id/xx/rest.debug, compressed.
check_debug_symbols() {
  local name=$1 program=$2
  local deb=$packages/${name}_${version}-1_${architecture}.deb
  local dbgsym=$packages/${name}-dbgsym_${version}-1_${architecture}.deb
  [[ -f $deb ]] || return
  if [[ ! -f $dbgsym ]]; then
    fail "no package $dbgsym"
    return
  fi
  local unpacked=$packages/unpacked-$name
  rm -rf "$unpacked"
  dpkg-deb -x "$deb" "$unpacked" && dpkg-deb -x "$dbgsym" "$unpacked" || fail "$name: dpkg-deb -x"
  local binary=$unpacked/$program
  # Captured first: readelf may end with an error on a debug file, and grep -q
  # would end the pipe early.
  local sections
  sections=$(readelf -S -W "$binary" 2>/dev/null)
  grep -q '\.debug_info' <<<"$sections" && fail "$name: $program is not stripped"
  [[ $(dpkg-deb --field "$dbgsym" Depends) == *"$name (= $version-1)"* ]] ||
    fail "$name-dbgsym does not depend on $name of its version"
  local id
  id=$(readelf -n "$binary" | sed -n 's/^ *Build ID: //p')
  local debug=$unpacked/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
  if [[ -z $id ]]; then
    fail "$name: $program has no build id"
  elif [[ ! -f $debug ]]; then
    fail "$name-dbgsym holds no ${debug#"$unpacked"/}"
  else
    sections=$(readelf -S -W "$debug" 2>/dev/null)
    grep -Eq '\.debug_info +PROGBITS( +[0-9a-f]+){4} +[A-Z]*C' <<<"$sections" ||
      fail "$name-dbgsym: the debug information is not compressed"
  fi
  rm -rf "$unpacked"
}

check_package kuvo-online-check libpcre2-8-0 \
  usr/bin/kuvo-online-check usr/share/man/man1/kuvo-online-check.1.gz \
  usr/share/doc/kuvo-online-check/copyright usr/share/doc/kuvo-online-check/changelog.Debian.gz \
  usr/share/kuvo-online-check/kuvo-online-check.schema.json \
  usr/share/bash-completion/completions/kuvo-online-check \
  usr/share/zsh/vendor-completions/_kuvo-online-check \
  usr/share/doc/kuvo-online-check/kuvo-online-check.logger.cfg.example.json \
  '!usr/bin/KuvoOnlineCheck'
check_debug_symbols kuvo-online-check usr/bin/kuvo-online-check
headless=$packages/kuvo-online-check_${version}-1_${architecture}.deb
if [[ -f $headless ]]; then
  depends=$(dpkg-deb --field "$headless" Depends)
  ! grep -qi qt <<<"$depends" || fail "the headless tool depends on Qt: $depends"
fi

if [[ $wizard == ON ]]; then
  check_package kuvo-online-check-wizard libqt6widgets6 \
    usr/bin/KuvoOnlineCheck usr/share/applications/de.quendo.KuvoOnlineCheck.desktop \
    usr/share/icons/hicolor/scalable/apps/kuvo-online-check.svg \
    usr/share/icons/hicolor/256x256/apps/kuvo-online-check.png \
    usr/share/metainfo/de.quendo.KuvoOnlineCheck.metainfo.xml \
    usr/share/man/man1/KuvoOnlineCheck.1.gz usr/share/doc/kuvo-online-check-wizard/copyright \
    usr/share/doc/kuvo-online-check-wizard/changelog.Debian.gz \
    '!usr/bin/kuvo-online-check'
  check_debug_symbols kuvo-online-check-wizard usr/bin/KuvoOnlineCheck
fi

[[ $failures -eq 0 ]] && echo "packages as expected: $(cd "$packages" && echo *.deb)"
[[ $failures -eq 0 ]]
