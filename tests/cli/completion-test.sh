#!/usr/bin/env bash
# completion-test.sh COMPLETION_FILE
# Drives tavrion-cli's bash completion as bash does at a TAB: each case is the line typed so far
# and every word completion must offer, nothing more.
set -u
source "$1"
cd "$(mktemp -d)" && trap 'rm -rf "$PWD"' EXIT
touch data.txt plate.csv

# The words offered for the line, sorted, on one line.
offered() {
    read -ra COMP_WORDS <<<"$1"
    [[ $1 == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$1
    COMP_POINT=${#1}
    COMPREPLY=()
    _tavrion_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

passed=0 failed=0
while IFS='>' read -r line expected; do
    line=${line%% }
    [[ $line == *'<TAB' ]] || continue
    line=${line%<TAB}
    expected=${expected# }
    got=$(offered "$line")
    if [[ $got == "$expected" ]]; then
        passed=$((passed + 1))
    else
        echo "'$line<TAB>' offers '$got', not '$expected'"
        failed=$((failed + 1))
    fi
done <<'CASES'
tavrion-cli <TAB> analyse archive export flash plot run
tavrion-cli --<TAB> --help --version
tavrion-cli archive l<TAB> list
tavrion-cli archive <TAB> amend backup check export import instrument list show status
tavrion-cli archive list --v<TAB> --verdict
tavrion-cli archive list --verdict <TAB> fail pass
tavrion-cli archive list --format csv --s<TAB> --sample --since
tavrion-cli flash <TAB> erase read verify write
tavrion-cli flash w<TAB> write
tavrion-cli flash write --y<TAB> --yes
tavrion-cli flash write <TAB> data.txt plate.csv
tavrion-cli run --format j<TAB> json
tavrion-cli run --sim<TAB> --sim-speed --simulator
tavrion-cli run --samples p<TAB> plate.csv
tavrion-cli run --melt <TAB> data.txt plate.csv
tavrion-cli analyse d<TAB> data.txt
CASES
echo "$passed passed, $failed failed"
((failed == 0))
