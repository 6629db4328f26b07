#!/usr/bin/env bash
# Runs PROGRAM COUNT times, PARALLEL at a time, and fails when any run does not exit with 0
# (its standard error is shown).
set -euo pipefail
program=$1 count=$2 parallel=$3
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
if ! seq "$count" | xargs -P "$parallel" -I{} sh -c '"$1" >/dev/null 2>"$2/{}.err" || exit 255' _ "$program" "$logs"; then
    for log in "$logs"/*.err; do
        [ -s "$log" ] && { echo "== $log"; cat "$log"; }
    done
    echo "a run of $program failed" >&2
    exit 1
fi
echo "$count runs of $program ended cleanly"
