# zsh -f zsh-complete.zsh FUNCTION_DIR WORKING_DIR DUMP_FILE 'words typed'
#
# Prints the candidates that zsh's completion system offers for the words typed, one
# a line, as an interactive zsh in a pseudo-terminal computes them with the
# completion functions of FUNCTION_DIR and zsh's own basic ones, in WORKING_DIR.
# DUMP_FILE keeps compinit's findings for the next call (the first one is slow).
# Exit code 77: no zsh/zpty.
zmodload zsh/zpty || exit 77
zpty shell zsh -f -i
zpty -w shell 'stty -echo; PROMPT=""'
zpty -w shell "cd ${(q)2} && autoload -Uz compinit &&
  fpath=(${(q)1} \${(M)fpath:#*/Completion(|/Base|/Unix|/Zsh)}) && compinit -u -d ${(q)3}"
# Each candidate handed to compadd is printed after a mark; the marks are written as
# escapes, so the echo of these lines never shows them.
zpty -w shell 'compadd() { local -a hits; builtin compadd -O hits "$@"; (( $#hits )) && print -rl -- $'"'\\x3cC\\x3e'"'${^hits}; builtin compadd "$@"; }'
zpty -w shell 'comppostfuncs=( _done ); _done() { print -r -- $'"'\\x3cEND\\x3e'"'; compstate[insert]=""; compstate[list]=""; }'
zpty -w shell "$4"$'\t'
local line
while zpty -r shell line; do
  [[ $line == *'<END>'* ]] && break
  [[ $line == *'<C>'* ]] || continue
  line=${${line#*<C>}%%[$'\r\n']*}
  [[ -n $line ]] && print -r -- $line
done
zpty -d shell
