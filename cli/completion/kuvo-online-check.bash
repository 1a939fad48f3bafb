# bash completion for kuvo-online-check                    -*- shell-script -*-
#
# Options; a file after --filter, a file or folder after --why; the Quendo folder as the first operand (folders
# only) and files or folders as the further sources. --url takes a key, which is
# not completed, and no operands; --threads takes a number, which is not completed.
# Works without the bash-completion package.

_kuvo_online_check_paths() {
    # $1: -d for folders, -f for files and folders; $2: the word typed so far.
    # One name a line, taken as it is (no word splitting, no globbing).
    mapfile -t COMPREPLY < <(compgen "$1" -- "$2")
}

_kuvo_online_check() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()

    # "=" splits a word (COMP_WORDBREAKS): --filter=DATEI arrives as "--filter" "=" "DATEI".
    if [[ $prev == --filter || $prev == --why ]]; then
        [[ $cur == = ]] && cur=
        _kuvo_online_check_paths -f "$cur"
        return
    fi
    local before=${COMP_WORDS[COMP_CWORD - 2]}
    if [[ $prev == = && ( $before == --filter || $before == --why ) ]]; then
        _kuvo_online_check_paths -f "$cur"
        return
    fi
    if [[ $prev == --threads ]] || [[ $prev == = && $before == --threads ]]; then
        return
    fi
    if [[ $prev == --url && $cur != -* ]] || [[ $cur == = && $prev == --url ]] ||
       [[ $prev == = && ${COMP_WORDS[COMP_CWORD - 2]} == --url ]]; then
        return
    fi

    # What the words before this one are: options, their values and the operands.
    local i word optionsEnded= url= operands=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $optionsEnded && $word == -- ]]; then
            optionsEnded=1
        elif [[ -z $optionsEnded && ( $word == --filter || $word == --why || $word == --threads ) ]]; then
            ((i++))
            [[ ${COMP_WORDS[i]} == = ]] && ((i++))
        elif [[ -z $optionsEnded && $word == --url ]]; then
            url=1
            if [[ ${COMP_WORDS[i + 1]} == = ]]; then
                ((i += 2))
            elif [[ $((i + 1)) -lt $COMP_CWORD && ${COMP_WORDS[i + 1]} != -* ]]; then
                ((i++))
            fi
        elif [[ -n $optionsEnded || $word != -?* ]]; then
            ((operands++))
        fi
    done

    if [[ -z $optionsEnded && $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--filter --json --quiet --diagnostics --brief --measure-excluded --threads --why --url --help --version' -- "$cur"))
    elif [[ -n $url ]]; then
        return
    elif ((operands == 0)); then
        _kuvo_online_check_paths -d "$cur"
    else
        _kuvo_online_check_paths -f "$cur"
    fi
}

complete -o filenames -F _kuvo_online_check kuvo-online-check
