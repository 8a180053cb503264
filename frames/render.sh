#!/usr/bin/env bash
# Renders the eight frame pictures frames/frame1.jpg … frame8.jpg from frames/joint.pov, and
# the model's silhouette in each, frames/mask/frame1.pbm …, which the tests use to tell the
# background from the model, and the visible part of the far shaft, frames/mask/farshaft1.pbm …,
# where the tests expect every frame to show the same pixels. Needs POV-Ray; the program itself only needs the JPEG files.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-frames"
frames="$root/frames"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DKOVREL_FRAME_TOOLS=ON >/dev/null
cmake --build "$build" --target kovrel-framepose kovrel-frameencode

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/framepose/kovrel-framepose" "$work"

# One animation run per eye and look renders all eight frames with a single start-up.
render() { # name eye mask
    if ! povray +I"$frames/joint.pov" +O"$work/$1.ppm" +FP +W500 +H500 +KFI1 +KFF8 \
        Declare=Eye="$2" Declare=Mask="$3" +L"$work" File_Gamma=1.0 \
        +A0.1 +AM2 +R3 -D -V -GA +WT1 >"$work/$1.log" 2>&1; then
        cat "$work/$1.log" >&2
        return 1
    fi
}
# Two at a time, one per core.
for pair in "right left 0" "maskright maskleft 1" "shaftright shaftleft 2"; do
    read -r a b mask <<<"$pair"
    render "$a" 1 "$mask" & first=$!
    render "$b" -1 "$mask" & second=$!
    wait "$first"
    wait "$second"
done

mkdir -p "$frames/mask"
for f in 1 2 3 4 5 6 7 8; do
    "$build/tools/frameencode/kovrel-frameencode" "$work/right$f.ppm" "$work/left$f.ppm" \
        "$frames/frame$f.jpg"
    "$build/tools/frameencode/kovrel-frameencode" --mask "$work/maskright$f.ppm" \
        "$work/maskleft$f.ppm" "$frames/mask/frame$f.pbm"
    "$build/tools/frameencode/kovrel-frameencode" --mask "$work/shaftright$f.ppm" \
        "$work/shaftleft$f.ppm" "$frames/mask/farshaft$f.pbm"
done
echo "wrote $frames/frame1.jpg … frame8.jpg"
