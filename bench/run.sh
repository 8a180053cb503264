#!/usr/bin/env bash
# Measures the viewer on an X server of its own and prints one table of medians:
#   start-up  fork/exec until the window is mapped (its frames are decoded before it is shown),
#             beside an empty Qt Widgets window of the same size and feh showing frame 1, and
#             two windows on Qt Gui alone (empty; shown after the eight frames decode) that
#             bound what any Qt-based viewer could do, and the viewer's own floor on Qt Widgets
#             (the eight frames read and decoded while QApplication starts, then an empty
#             window);
#   memory    VmRSS 1.5 s after the map, beside the empty Qt window;
#   CPU       share of one core while the joint turns every 500 ms and at full speed (after a
#             mouse move over the picture), from the time the kernel charged to the process;
#   ticks     ticks and paint events per second at full speed, and frames replaced before they
#             were painted, counted by kovrel-bench-observed;
#   one tick  the Google Benchmark kovrel-bench-tick (with building the window and decoding one
#             frame, for start-up).
#
#   bash bench/run.sh                 (make bench builds first, then runs this)
#   ROUNDS=9 BUILD=build/bench bash bench/run.sh
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${ROUNDS:-5}
build=$(cd "$here" && realpath "${BUILD:-build/release}")
frame="$here/frames/frame1.jpg"
frames=("$here"/frames/frame{1..8}.jpg)
kovrel="$build/viewer/kovrel"
empty="$build/bench/kovrel-bench-empty"
gui="$build/bench/kovrel-bench-gui"
floor="$build/bench/kovrel-bench-floor"
observed="$build/bench/kovrel-bench-observed"
maptime="$build/bench/kovrel-bench-maptime"
tick="$build/bench/kovrel-bench-tick"
kovrelTitle="$(printf '%18s' '')Kovrel CVJ"
emptyTitle="Kovrel bench empty window"
guiTitle="Kovrel bench gui window, empty"
guiDecodeTitle="Kovrel bench gui window, frames decoded"
floorTitle="Kovrel bench floor window"
slowSeconds=${SLOW_SECONDS:-8}
fastSeconds=${FAST_SECONDS:-5}
countSeconds=${COUNT_SECONDS:-12} # at 60 ticks a second, over 600 ticks
settle=1.5                        # after the map, before memory and CPU are read
gap=${GAP:-1}                     # between one program's end and the next one's start

for program in "$kovrel" "$empty" "$gui" "$floor" "$observed" "$maptime" "$tick"; do
    [ -x "$program" ] || { echo "missing $program: build with 'make bench'" >&2; exit 1; }
done
for f in "${frames[@]}"; do [ -r "$f" ] || { echo "missing $f" >&2; exit 1; }; done

work=$(mktemp -d)
xvfb=
bus=
running=()
cleanup() {
    local pid
    for pid in "${running[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    if [ -n "$bus" ]; then kill "$bus" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
loadBefore=$(cut -d' ' -f1-3 /proc/loadavg)

# A session bus, as every desktop session has one. Without it each Qt program, the yardstick
# included, would spawn dbus-launch while showing its window (Qt asks the bus whether a screen
# reader runs), which is an artefact of a bare X server, not a cost a user ever sees.
dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 \
    3>"$work/bus-address" 4>"$work/bus-pid"
bus=$(head -n1 "$work/bus-pid")
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus-address")

# An X server of our own, on whatever display number is free; no window manager, so each
# program's window is mapped as a child of the root window, where kovrel-bench-maptime sees it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

now() { date +%s.%N; }
# Sleeps until `seconds` after the time `since`.
sleepUntil() { sleep "$(awk -v s="$1" -v d="$2" -v n="$(now)" 'BEGIN { w = s + d - n; print (w > 0 ? w : 0) }')"; }

# launch TITLE PROGRAM [ARG...]: sets pid, window, mapMs and mappedAt. A program started right
# after another has ended starts two to five times slower on Xvfb (the server and the system
# are still tearing the last one down), so each start waits a moment first.
launch() {
    local out
    sleep "$gap"
    out=$("$maptime" -o "$work/output" "$@")
    mappedAt=$(now)
    read -r pid window mapMs <<<"$out"
    running+=("$pid")
}

stop() {
    kill "$1" 2>/dev/null || true
    for _ in $(seq 200); do [ -e "/proc/$1" ] || return 0; sleep 0.01; done
    kill -KILL "$1" 2>/dev/null || true
}

rssKib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# CPU time charged to every thread of the process so far, in nanoseconds.
cpuNs() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%.0f\n", sum }'; }

# Share of one core, in per cent, over `seconds` of wall time.
cpuPercent() {
    local pid=$1 seconds=$2 c0 c1 t0 t1
    c0=$(cpuNs "$pid"); t0=$(now)
    sleep "$seconds"
    c1=$(cpuNs "$pid"); t1=$(now)
    awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.3f\n", (c1 - c0) / 1e7 / (t1 - t0) }'
}

# Moves the pointer out of the way, so that no window starts under it and sees a move.
parkPointer() { xdotool mousemove --sync 0 0; }
# A move over the picture: the joint turns at full speed from then on.
speedUp() {
    xdotool mousemove --window "$1" --sync 400 200
    xdotool mousemove --window "$1" --sync 420 220
}

record() { echo "$2" >>"$work/$1"; }
median() { sort -g "$work/$1" | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# One start of each program before measuring, so that every round finds the same warm caches.
parkPointer
launch "$emptyTitle" "$empty"; stop "$pid"
launch feh feh "$frame"; stop "$pid"
launch "$guiTitle" "$gui"; stop "$pid"
launch "$guiDecodeTitle" "$gui" decode; stop "$pid"
launch "$floorTitle" "$floor" "${frames[@]}"; stop "$pid"
launch "$kovrelTitle" "$kovrel"; stop "$pid"

for round in $(seq "$rounds"); do
    echo "round $round of $rounds" >&2
    parkPointer

    launch "$emptyTitle" "$empty"
    record emptyMap "$mapMs"
    sleepUntil "$mappedAt" "$settle"
    record emptyRss "$(rssKib "$pid")"
    stop "$pid"

    launch feh feh "$frame"
    record fehMap "$mapMs"
    stop "$pid"

    launch "$guiTitle" "$gui"
    record guiMap "$mapMs"
    stop "$pid"

    launch "$guiDecodeTitle" "$gui" decode
    record guiDecodeMap "$mapMs"
    stop "$pid"

    launch "$floorTitle" "$floor" "${frames[@]}"
    record floorMap "$mapMs"
    stop "$pid"

    launch "$kovrelTitle" "$kovrel"
    record kovrelMap "$mapMs"
    sleepUntil "$mappedAt" "$settle"
    record kovrelRss "$(rssKib "$pid")"
    record slowCpu "$(cpuPercent "$pid" "$slowSeconds")"
    speedUp "$window"
    sleep 0.5
    record fastCpu "$(cpuPercent "$pid" "$fastSeconds")"
    stop "$pid"

    parkPointer
    launch "$kovrelTitle" "$observed"
    sleepUntil "$mappedAt" "$settle"
    speedUp "$window"
    sleep 0.5
    lines=$(wc -l <"$work/output")
    kill -USR1 "$pid"
    sleep "$countSeconds"
    kill -USR1 "$pid"
    for _ in $(seq 100); do [ "$(wc -l <"$work/output")" -ge $((lines + 2)) ] && break; sleep 0.01; done
    read -r t0 p0 s0 n0 hz _ < <(tail -n 2 "$work/output" | head -n 1)
    read -r t1 p1 s1 n1 _ < <(tail -n 1 "$work/output")
    stop "$pid"
    seconds=$(awk -v a="$n0" -v b="$n1" 'BEGIN { print (b - a) / 1e9 }')
    record ticks "$((t1 - t0))"
    record tickRate "$(awk -v d="$((t1 - t0))" -v s="$seconds" 'BEGIN { printf "%.2f\n", d / s }')"
    record paintRate "$(awk -v d="$((p1 - p0))" -v s="$seconds" 'BEGIN { printf "%.2f\n", d / s }')"
    record skipped "$((s1 - s0))"
    refreshHz=$hz
done

"$tick" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null >"$work/tick.csv"
# Median of the repetitions, in nanoseconds, of one benchmark.
tickNs() {
    awk -F, -v name="$1_median" '{ gsub(/"/, "") } $1 == name {
        f = ($5 == "us" ? 1e3 : ($5 == "ms" ? 1e6 : 1)); printf "%.1f\n", $3 * f }' "$work/tick.csv"
}

kovrelMap=$(median kovrelMap); emptyMap=$(median emptyMap); fehMap=$(median fehMap)
guiMap=$(median guiMap); guiDecodeMap=$(median guiDecodeMap); floorMap=$(median floorMap)
kovrelRss=$(median kovrelRss); emptyRss=$(median emptyRss)
slowCpu=$(median slowCpu); fastCpu=$(median fastCpu)
tickRate=$(median tickRate); paintRate=$(median paintRate); ticks=$(median ticks)
skipped=$(sort -g "$work/skipped" | tail -n 1)
rules=$(tickNs BM_SteppingRules/n:1); handler=$(tickNs BM_TimerTickUnpainted)
painted=$(tickNs BM_TimerTickPaintedOffscreen)
build=$(tickNs BM_BuildWindow/real_time); decode=$(tickNs BM_DecodeOneFrame)
loadAfter=$(cut -d' ' -f1-3 /proc/loadavg)

toMs() { awk -v v="$1" -v d="$2" 'BEGIN { printf "%.2f", v / d }'; }
verdict() { if awk "BEGIN { exit !($1) }"; then echo met; else echo MISSED; fi; }

cat <<EOF

Kovrel benchmarks: medians of $rounds rounds, nproc $(nproc), load average $loadBefore before
and $loadAfter after, Xvfb 1280x1024x24 (refresh ${refreshHz} Hz as Qt sees it), session bus

| Measure | Kovrel | Yardstick | Ratio or difference | Target | |
|---|---|---|---|---|---|
| exec to window mapped, ms | $kovrelMap | feh frame1.jpg $fehMap | $(awk -v a="$kovrelMap" -v b="$fehMap" 'BEGIN { printf "%.2f x", a / b }') | <= 1.0 x feh | $(verdict "$kovrelMap <= $fehMap") |
| exec to window mapped, ms | $kovrelMap | empty Qt Widgets window $emptyMap | $(awk -v a="$kovrelMap" -v b="$emptyMap" 'BEGIN { printf "%.2f x", a / b }') | | |
| exec to window mapped, ms | $kovrelMap | Qt Widgets floor: eight frames decoded, empty window $floorMap | $(awk -v a="$kovrelMap" -v b="$floorMap" 'BEGIN { printf "%.3f x", a / b }') | <= 1.05 x floor | $(verdict "$kovrelMap <= 1.05 * $floorMap") |
| exec to window mapped, ms: any Qt window, empty | | Qt Gui window $guiMap | $(awk -v a="$guiMap" -v b="$fehMap" 'BEGIN { printf "%.2f x feh", a / b }') | | |
| exec to window mapped, ms: any Qt window, after the eight frames decode | | Qt Gui window $guiDecodeMap | $(awk -v a="$guiDecodeMap" -v b="$fehMap" 'BEGIN { printf "%.2f x feh", a / b }') | | |
| VmRSS after activation, MiB | $(awk -v k="$kovrelRss" 'BEGIN { printf "%.1f", k / 1024 }') | empty Qt window $(awk -v k="$emptyRss" 'BEGIN { printf "%.1f", k / 1024 }') | +$(awk -v a="$kovrelRss" -v b="$emptyRss" 'BEGIN { printf "%.1f", (a - b) / 1024 }') MiB | <= +17 MiB | $(verdict "$kovrelRss - $emptyRss <= 17 * 1024") |
| CPU at 500 ms, % of one core | $slowCpu | | | < 0.3 % | $(verdict "$slowCpu < 0.3") |
| CPU at full speed, % of one core | $fastCpu | | | < 6 % | $(verdict "$fastCpu < 6") |
| ticks per second at full speed | $tickRate | | | >= 54 | $(verdict "$tickRate >= 54") |
| paint events per second at full speed | $paintRate | | | = ticks | $(verdict "$paintRate >= $tickRate * 0.99") |
| frames never painted (worst round, of ~$ticks ticks) | $skipped | | | 0 | $(verdict "$skipped == 0 && $ticks >= 600") |
| one tick: stepping rules, ns | $rules | | | | |
| one tick: OnTimerTick, picture box hidden, ns | $handler | | | | |
| one tick: OnTimerTick painted offscreen, µs | $(toMs "$painted" 1e3) | | | | |
| building the window (8 decodes side by side), offscreen, ms | $(toMs "$build" 1e6) | | | | |
| decoding one frame, ms | $(toMs "$decode" 1e6) | | | | |

Command: make bench (ROUNDS=$rounds)
EOF
