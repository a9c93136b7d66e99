#!/usr/bin/env bash
# udev-rule-test.sh RULES HID_PORTS_HEADER
# Each board the program opens (the vendor and product ids its header names) has one hidraw
# rule that gives it to the user logged in at the seat (uaccess) and, for a service or a remote
# login that holds no seat, to the plugdev group, read and write for them and no one else.
set -u
rules=$1
mapfile -t boards < <(sed -nE 's/.*Hid(Vendor|Product) = 0x([0-9a-fA-F]{4});.*/\2/p' "$2" |
    tr 'A-F' 'a-f' | paste -d: - -)
[ ${#boards[@]} -gt 0 ] || { echo "$2: names no board"; exit 1; }
failed=0
for board in "${boards[@]}"; do
    match="^KERNEL==\"hidraw\*\", ATTRS\{idVendor\}==\"${board%:*}\", "
    match+="ATTRS\{idProduct\}==\"${board#*:}\","
    rule=$(grep -E "$match" "$rules")
    if [ "$(grep -c . <<<"$rule")" != 1 ]; then
        echo "$rules: not one rule for the board $board"
        failed=1
        continue
    fi
    for setting in 'TAG+="uaccess"' 'GROUP="plugdev"' 'MODE="0660"'; do
        grep -qF -- "$setting" <<<"$rule" || { echo "$rules: $board lacks $setting"; failed=1; }
    done
done
exit $failed
