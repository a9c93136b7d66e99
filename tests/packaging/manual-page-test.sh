#!/usr/bin/env bash
# manual-page-test.sh PAGE COMMAND...
# Checks a manual page as man and the manual's index read it: no warning from man, a NAME
# lexgrog can index, each of the sections a reader looks for exactly once, no line wider than
# an 80-column terminal, and every option that COMMAND's output names (the program's help or
# its command tree) described on the page.
set -u
page=$1
shift
failed=0
fail() {
    echo "$page: $*"
    failed=1
}

export LC_ALL=C.UTF-8 # columns are characters, not bytes
warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns: $warnings"
lexgrog "$page" >/dev/null || fail "lexgrog finds no NAME line to index"

for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES "SEE ALSO"; do
    count=$(zcat -f "$page" | grep -cE "^\.SH \"?$section\"?$")
    [ "$count" = 1 ] || fail "section $section appears $count times"
done

text=$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -bx)
while IFS= read -r line; do
    ((${#line} <= 80)) || fail "a line of ${#line} columns: $line"
done <<<"$text"

for option in $("$@" | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u); do
    grep -qF -- "$option" <<<"$text" || fail "option $option is not described"
done
exit $failed
