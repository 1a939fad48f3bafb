#!/usr/bin/env bash
# Checks the Windows zip: it holds the program, the German read-me and the example
# logger configuration, and the program imports only DLLs that every Windows has.
#   tests/windows/check-zip.sh kuvo-online-check-<version>-win64.zip
set -euo pipefail
zip=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$work"
status=0
for file in kuvo-online-check.exe LIESMICH.txt kuvo-online-check.logger.cfg.example.json; do
  [[ -f "$work/$file" ]] || { echo "check-zip: $file missing in $zip" >&2; status=1; }
done
# The system's own DLLs and the API sets that stand for them.
system='^(kernel32|user32|advapi32|shell32|ole32|oleaut32|shlwapi|ws2_32|mpr|psapi|bcrypt|crypt32|msvcrt|ntdll|dbghelp|version|secur32|userenv|api-ms-win-[a-z0-9-]+)\.dll$'
mapfile -t imports < <(x86_64-w64-mingw32-objdump -p "$work/kuvo-online-check.exe" |
  sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
[[ ${#imports[@]} -gt 0 ]] || { echo "check-zip: no imports read" >&2; status=1; }
for dll in "${imports[@]}"; do
  [[ "$dll" =~ $system ]] || { echo "check-zip: imports $dll, which is no system DLL" >&2; status=1; }
done
[[ $status -eq 0 ]] && echo "check-zip: $zip holds its files; the program imports ${imports[*]}"
exit "$status"
