#!/usr/bin/env bash
# The editor's own figures, from real runs of the program with the demo content:
#   - time from starting the program to its first swapped frame, against the floor: a bare GLX
#     window (barewindow: create, make current, clear, swap) from its start to its first swap,
#     the two started in turn, several times;
#   - CPU time per pass of the main loop at rest and while animating (walk, run, attacks),
#     from one scripted session driven with xdotool, with the GL driver's share on the main
#     thread (its time inside glXSwapBuffers and glCallList) told apart.
# editor_bench.sh BIN_FOLDER [STARTS] [--smoke]. BIN_FOLDER holds gestura, its libraries, demogen,
# barewindow and the probe gestura_passprobe.so (a GESTURA_BENCH build). --smoke shortens the
# session to a check that everything runs. Uses $DISPLAY, or a private Xvfb without one.
set -euo pipefail
bin=$(cd "$1" && pwd)
starts=${2:-5}
span=6
[[ "${3:-}" == "--smoke" ]] && span=1
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ -z "${DISPLAY:-}" ]] || ! xdpyinfo >/dev/null 2>&1; then
  source "$root/tools/xvfb.sh"
  start_private_xvfb
fi
source "$root/tools/runfolder.sh"
make_run_folder "$bin"
rm -f "$work/gestura_passprobe.so"
export LIBGL_ALWAYS_SOFTWARE=1
cd "$work"

now() { date +%s%N; }
# Starts the editor with the probe; its swaps go to the given log.
start_editor() {
  GESTURA_PASSPROBE_LOG="$1" LD_PRELOAD="$bin/gestura_passprobe.so" ./gestura >editor.log 2>&1 &
  editor=$!
}
wait_for_window() {
  wait_for_editor_window && return 0
  echo "the window gestura_ravik did not appear" >&2
  exit 1
}
end_editor() { escape_editor || true; }
first_swap_ms() {  # launch time (ns), swap log
  awk -v t0="$1" '$1 == "swap" { printf "%.0f\n", ($2 - t0) / 1e6; exit }' "$2"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "Start to first swapped frame (${starts} starts of each in turn, Mesa software GL):"
: >bare.ms
: >editor.ms
for i in $(seq 1 "$starts"); do
  t0=$(now)
  GESTURA_PASSPROBE_LOG="bare$i.log" LD_PRELOAD="$bin/gestura_passprobe.so" "$bin/barewindow"
  first_swap_ms "$t0" "bare$i.log" >>bare.ms
  t0=$(now)
  start_editor "start$i.log"
  wait_for_window
  sleep 1
  end_editor
  first_swap_ms "$t0" "start$i.log" >>editor.ms
done
bare_ms=$(median <bare.ms)
editor_ms=$(median <editor.ms)
printf '  %-44s %s\n' "program" "median ms (each start)"
printf '  %-44s %s (%s)\n' "bare GLX window (floor)" "$bare_ms" "$(paste -sd' ' bare.ms)"
printf '  %-44s %s (%s)\n' "gestura (window, models read and listed)" "$editor_ms" "$(paste -sd' ' editor.ms)"
awk -v e="$editor_ms" -v b="$bare_ms" 'BEGIN { printf "  gestura / floor: %.2f\n", e / b }'

# One session: a phase is a span of time; a pass counts for the phase that holds it whole.
phases=phases.txt
: >"$phases"
phase() {  # name, seconds, command started at the beginning, command at the end
  local begin end
  begin=$(now)
  eval "$3"
  sleep "$2"
  eval "$4"
  end=$(now)
  echo "$1 $begin $end" >>"$phases"
  sleep 0.5
}
attack_presses() {
  for _ in $(seq 1 12); do
    xdotool keydown space
    sleep 0.15
    xdotool keyup space
    sleep 0.25
  done
}
start_editor session.log
wait_for_window
sleep 2
phase rest "$span" : :
phase walk "$span" "xdotool keydown b" "xdotool keyup b"
phase run-in-place "$span" "xdotool keydown 5" "xdotool keyup 5"
phase attacks 0 attack_presses :
phase rest-again "$span" : :
end_editor

echo "Passes of one scripted session (CPU: the whole process, the software GL's threads included;"
echo "main thread: the loop with the GL work Mesa does on it; outside GL: the main thread less its"
echo "time inside glXSwapBuffers and glCallList, i.e. the loop's own work and its GL calls' queuing):"
awk '
  FNR == NR { name[++n] = $1; b[n] = $2; e[n] = $3; next }
  $1 == "swap" {
    if (have) for (i = 1; i <= n; ++i)
      if (pw >= b[i] && $2 <= e[i]) {
        cnt[i]++; wall[i] += $2 - pw; cpu[i] += $3 - pc; own[i] += $4 - pm; gl[i] += $5 - pg
      }
    pw = $2; pc = $3; pm = $4; pg = $5; have = 1
  }
  END {
    printf "  %-13s %7s %10s %12s %15s %15s %9s\n", "phase", "passes", "passes/s", "CPU ms/pass",
           "main thread ms", "outside GL ms", "CPU use"
    for (i = 1; i <= n; ++i) {
      if (!cnt[i]) { printf "  %-13s %7d\n", name[i], 0; continue }
      printf "  %-13s %7d %10.1f %12.2f %15.2f %15.3f %8.0f%%\n", name[i], cnt[i], cnt[i] / (wall[i] / 1e9),
             cpu[i] / cnt[i] / 1e6, own[i] / cnt[i] / 1e6, (own[i] - gl[i]) / cnt[i] / 1e6, 100 * cpu[i] / wall[i]
    }
  }' "$phases" session.log
