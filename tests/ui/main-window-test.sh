#!/bin/sh
# main-window-test.sh ASSETS PROGRAM SHOW_MAIN_WINDOW DESKTOP_ENTRY
# The window program in a working folder of its own, as scripts/run lays it out (the shipped
# files beside it), with a runtime folder of its own so that no other copy on this machine
# holds its lock, on a virtual X screen of a small laptop's size.
set -e
rm -rf main-window
mkdir main-window
cp -r "$1"/. main-window/
cp "$2" main-window/tavrion
cd main-window
mkdir -m 700 runtime
XDG_RUNTIME_DIR=$PWD/runtime exec xvfb-run -a -s "-screen 0 1366x768x24" "$3" "$4" ./tavrion --simulator
