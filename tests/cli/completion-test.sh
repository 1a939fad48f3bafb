#!/usr/bin/env bash
# The shell completions of kuvo-online-check in bash and zsh: the options offered
# are exactly the long options of --help; the Quendo folder completes to folders
# only, a further source to files and folders, --filter and --why to files (a
# --why path is no operand); --url takes no folders but --json; after "--"
# everything is an operand.
#   completion-test.sh PROGRAM BASH_COMPLETION ZSH_COMPLETION
# Exit code 77 when zsh or its zpty module is missing; bash is checked first.
set -uo pipefail
program=$(realpath "$1") bash_completion=$(realpath "$2") zsh_completion=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files" "$work/functions"
cd "$work/files" && mkdir "Quendo Ordner" Andere -- -x && touch regeln.json
cp "$zsh_completion" "$work/functions/"

failures=0
expect() {  # label expected actual
  if [[ $2 != "$3" ]]; then
    echo "FAIL $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}

options=$("$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u | xargs)
[[ -n $options ]] || { echo "FAIL: no options in $program --help"; exit 1; }

# bash: the words of the line as readline splits them (also at "="), the last one
# being the word completed.
bash_offers() {
  bash --norc --noprofile -c 'source "$1" && shift && COMP_WORDS=("$@") &&
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && _kuvo_online_check &&
    printf "%s\n" "${COMPREPLY[@]}"' _ "$bash_completion" kuvo-online-check "$@" |
    sed '/^$/d' | sort -u | xargs -d '\n'
}
expect "bash options" "$options" "$(bash_offers --)"
expect "bash Quendo folder" "-x Andere Quendo Ordner" "$(bash_offers '')"
expect "bash Quendo folder after options" "Andere" "$(bash_offers --json --filter regeln.json A)"
expect "bash source" "-x Andere Quendo Ordner regeln.json" "$(bash_offers Andere '')"
expect "bash --filter" "regeln.json" "$(bash_offers --filter r)"
expect "bash --filter=" "regeln.json" "$(bash_offers --filter = r)"
expect "bash --why" "regeln.json" "$(bash_offers --why r)"
expect "bash Quendo folder after --why" "Andere" "$(bash_offers --why regeln.json A)"
expect "bash --url" "" "$(bash_offers --url '')"
expect "bash after --url KEY" "" "$(bash_offers --url FAQKuvoOnline '')"
expect "bash --json after --url KEY" "--json" "$(bash_offers --url FAQKuvoOnline --j)"
expect "bash after --" "-x" "$(bash_offers -- -)"

if ! zsh -fc 'zmodload zsh/zpty' 2>/dev/null; then
  [[ $failures -eq 0 ]] || exit 1
  echo "SKIP: no zsh with its zpty module (scripts/install-dependencies installs zsh)"
  exit 77
fi
# zsh: the line as typed; candidates as zsh would insert them (quoted).
zsh_offers() {
  timeout 60 zsh -f "$here/zsh-complete.zsh" "$work/functions" "$work/files" "$work/zcompdump" \
    "kuvo-online-check $1"
}
zsh_list() { zsh_offers "$1" | sort -u | xargs -d '\n'; }
expect "zsh options" "$options" "$(zsh_list '--')"
expect "zsh Quendo folder" "-x Andere Quendo\\ Ordner" "$(zsh_list '')"
expect "zsh source" "-x Andere Quendo\\ Ordner regeln.json" "$(zsh_list 'Andere ')"
expect "zsh --filter" "regeln.json" "$(zsh_list '--filter r')"
expect "zsh --filter=" "regeln.json" "$(zsh_list '--filter=r')"
expect "zsh --why=" "regeln.json" "$(zsh_list '--why=r')"
expect "zsh --url" "" "$(zsh_list '--url ')"
expect "zsh --json after --url KEY" "--json" "$(zsh_list '--url FAQKuvoOnline --j')"
expect "zsh after --" "-x" "$(zsh_list '-- -')"

[[ $failures -eq 0 ]] && echo "all completions as expected"
[[ $failures -eq 0 ]]
