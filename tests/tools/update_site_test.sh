#!/bin/bash
# An update replaces the files that are as they were installed, and no others.
set -euo pipefail

update_site=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
fresh="$folder/fresh one"
site="$folder/my site"

ship() {
  for name in CHANGED FOREIGN REMOVED UNTOUCHED; do echo "$1" >"$fresh/FILES/$name"; done
  "$update_site" "$fresh" "$site"
}

mkdir -p "$fresh/FILES" "$site/FILES"
echo theirs >"$site/FILES/FOREIGN"
ship first
echo mine >"$site/FILES/CHANGED"
rm "$site/FILES/REMOVED"
ship second
ship third

diff <(cat "$site"/FILES/*) <(printf '%s\n' mine theirs third third)
