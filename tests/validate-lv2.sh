#!/usr/bin/env bash
# Validates an LV2 bundle's Turtle against the LV2 standard with the
# standard's own validator (lv2_validate); fails on any error.
set -euo pipefail
bundle="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# lv2_validate splits file names at spaces, and the bundle's name has one.
cp -r "$bundle" "$work/bundle.lv2"
report=$(lv2_validate "$work"/bundle.lv2/*.ttl 2>&1)
grep -v '^Skipping' <<< "$report"
grep -q '^Found 0 errors' <<< "$report"
