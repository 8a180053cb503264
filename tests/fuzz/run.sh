#!/usr/bin/env bash
# Fuzzes the window description reader for FUZZ_SECONDS (default 120) from a seed corpus of
# small descriptions (and whatever tests/fuzz/corpus/ holds). Inputs that crash it are left in
# tests/fuzz/crashes/; each one found becomes a row of the description tests once fixed.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target descriptionfuzzer kovrel-describe

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" tests/fuzz/crashes
if [ -d tests/fuzz/corpus ]; then find tests/fuzz/corpus -type f -exec cp {} "$work/corpus/" \;; fi
# Seeds: the window without frames, and with eight tiny stand-in pictures.
"$build/tools/kovrel-describe" "$work/corpus/seed-no-frames" /dev/null
frames=()
for i in 1 2 3 4 5 6 7 8; do
    printf '\xff\xd8frame%d\xff\xd9' "$i" > "$work/frame$i"
    frames+=("$work/frame$i")
done
"$build/tools/kovrel-describe" "$work/corpus/seed-tiny-frames" /dev/null "${frames[@]}"

"$build/tests/fuzz/descriptionfuzzer" "$work/corpus" \
    -max_total_time="${FUZZ_SECONDS:-120}" -max_len=4096 \
    -artifact_prefix=tests/fuzz/crashes/ -print_final_stats=1
