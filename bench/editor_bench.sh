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

# One scripted session, twice: as it is, and with the probe drawing nothing (the floor: the loop's
# own cost). A phase is a span of time; its CPU is the process's, read from /proc at its ends; a
# pass drawn counts for the phase that holds it whole.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$editor/stat"; }
ticks_per_second=$(getconf CLK_TCK)
phase() {  # name, seconds, command started at the beginning, command at the end
  local begin end t0 t1
  begin=$(now)
  t0=$(cpu_ticks)
  eval "$3"
  sleep "$2"
  eval "$4"
  t1=$(cpu_ticks)
  end=$(now)
  echo "$1 $begin $end $((t1 - t0))" >>"$phases"
  sleep 0.5
}
# "draw" freezes the view: the editor at rest.
freeze_view() { xdotool mousemove 985 42 click 1; }
session() {  # log, phases file
  phases=$2
  : >"$phases"
  start_editor "$1"
  wait_for_window
  sleep 2
  phase animating "$span" : :
  freeze_view
  sleep 1
  phase rest "$span" : :
  phase walk "$span" "xdotool keydown 4" "xdotool keyup 4"
  freeze_view
  sleep 1
  phase rest-again "$span" : :
  end_editor
}
session session.log phases.txt
GESTURA_PASSPROBE_NODRAW=1 session floor.log floor-phases.txt

echo "One scripted session, then the same with nothing drawn (the floor: the loop's own work)."
echo "CPU is the whole process's, the software GL's threads included; a drawn pass is a swap."
awk -v tps="$ticks_per_second" '
  FILENAME == ARGV[1] { name[++n] = $1; b[n] = $2; e[n] = $3; cpu[n] = $4 / tps; next }
  FILENAME == ARGV[2] { fcpu[++m] = $4 / tps; fb[m] = $2; fe[m] = $3; next }
  $1 == "swap" {
    for (i = 1; i <= n; ++i) if ($2 >= b[i] && $2 <= e[i]) drawn[i]++
  }
  END {
    printf "  %-11s %12s %14s %16s %18s\n", "phase", "drawn/s", "CPU s/s", "floor CPU s/s", "CPU ms/drawn pass"
    for (i = 1; i <= n; ++i) {
      secs = (e[i] - b[i]) / 1e9; fsecs = (fe[i] - fb[i]) / 1e9
      per = drawn[i] ? sprintf("%.2f", 1000 * cpu[i] / drawn[i]) : "-"
      printf "  %-11s %12.1f %14.3f %16.3f %18s\n", name[i], drawn[i] / secs, cpu[i] / secs, fcpu[i] / fsecs, per
    }
  }' phases.txt floor-phases.txt session.log
