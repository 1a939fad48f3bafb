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
# The wizard, when the zip has it: every DLL it imports is a system DLL or lies
# beside it, and so does every DLL those import; its platform plugin is there.
if [[ -f "$work/KuvoOnlineCheck.exe" ]]; then
  [[ -f "$work/platforms/qwindows.dll" ]] || { echo "check-zip: no platform plugin" >&2; status=1; }
  pending=("$work/KuvoOnlineCheck.exe" "$work/platforms/qwindows.dll")
  declare -A seen=()
  while [[ ${#pending[@]} -gt 0 ]]; do
    module=${pending[0]}
    pending=("${pending[@]:1}")
    while IFS= read -r dll; do
      lower=$(tr 'A-Z' 'a-z' <<<"$dll")
      [[ "$lower" =~ $system || "$lower" =~ ^(gdi32|d3d11|dxgi|dwrite|dwmapi|uxtheme|winmm|authz|netapi32|imm32|comdlg32|setupapi|wtsapi32|shcore|d3d9|winspool\.drv)\.dll$ ]] && continue
      [[ -n "${seen[$lower]:-}" ]] && continue
      seen[$lower]=1
      if [[ -f "$work/$dll" ]]; then
        pending+=("$work/$dll")
      else
        echo "check-zip: $(basename "$module") imports $dll, which is neither a system DLL nor in the zip" >&2
        status=1
      fi
    done < <(x86_64-w64-mingw32-objdump -p "$module" | sed -n 's/^\s*DLL Name: //p')
  done
fi
[[ $status -eq 0 ]] && echo "check-zip: $zip holds its files; the program imports ${imports[*]}"
exit "$status"
