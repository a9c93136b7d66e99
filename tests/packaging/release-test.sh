#!/usr/bin/env bash
# release-test.sh METAINFO CHANGELOG VERSION
# The AppStream file's latest release is the version's changelog entry (the first): the
# version, on the day the entry is dated.
set -u
stamp=$(sed -n 's/^ -- .*>  //p' "$2" | head -1)
expected="<release version=\"$3\" date=\"$(date -u -d "$stamp" +%F)\"/>"
latest=$(grep -m1 -o '<release [^>]*>' "$1")
[ "$latest" = "$expected" ] || { echo "$1: the latest release is $latest, not $expected"; exit 1; }
