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

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The steps of one start, from its log and its launch time: the wall-clock ms from the launch and
# the process's CPU ms at each step the probe marks, and at the first swap.
start_steps() {  # launch time (ns), log
  awk -v t0="$1" '
    $1 == "mark" { printf "%s %.1f %.1f\n", $2, ($3 - t0) / 1e6, $4 / 1e6 }
    $1 == "swap" { printf "swap %.1f %.1f\n", ($2 - t0) / 1e6, $3 / 1e6; exit }' "$2"
}
# Starts one program (bare or editor) with the probe logging to the given file; prints its steps.
start_once() {  # kind, log
  local t0
  t0=$(now)
  if [[ "$1" == bare ]]; then
    GESTURA_PASSPROBE_LOG="$2" LD_PRELOAD="$bin/gestura_passprobe.so" "$bin/barewindow"
  else
    start_editor "$2"
    wait_for_window
    sleep 1
    end_editor
  fi
  start_steps "$t0" "$2"
}
# The median wall ms and CPU ms of each step over the steps files given.
median_steps() {
  local step
  for step in display driver context frame swap; do
    printf '%s %s %s\n' "$step" \
      "$(awk -v s="$step" '$1 == s { print $2 }' "$@" | median)" "$(awk -v s="$step" '$1 == s { print $3 }' "$@" | median)"
  done
}

echo "Start to first swapped frame (${starts} starts of each in turn, Mesa software GL):"
for i in $(seq 1 "$starts"); do
  start_once bare "bare$i.log" >"bare$i.steps"
  start_once editor "start$i.log" >"start$i.steps"
done
swap_ms() { awk '$1 == "swap" { printf "%.0f\n", $2 }' "$@"; }
bare_ms=$(swap_ms bare*.steps | median)
editor_ms=$(swap_ms start*.steps | median)
printf '  %-44s %s\n' "program" "median ms (each start)"
printf '  %-44s %s (%s)\n' "bare GLX window (floor)" "$bare_ms" "$(for i in $(seq 1 "$starts"); do swap_ms "bare$i.steps"; done | paste -sd' ')"
printf '  %-44s %s (%s)\n' "gestura (window, models read and listed)" "$editor_ms" \
  "$(for i in $(seq 1 "$starts"); do swap_ms "start$i.steps"; done | paste -sd' ')"
awk -v e="$editor_ms" -v b="$bare_ms" 'BEGIN { printf "  gestura / floor: %.2f\n", e / b }'

# Where the start goes: each step's share of the time, by the calls both programs make in the same
# order. The editor builds its windows and controls between the driver and the context, and reads
# its textures and lists its models between the context and the first frame.
echo "Where the start goes (medians; ms of wall clock and of the process's CPU spent in each step):"
median_steps bare*.steps >bare.median
median_steps start*.steps >editor.median
awk '
  FILENAME == ARGV[1] { bw[$1] = $2; bc[$1] = $3; next }
  { ew[$1] = $2; ec[$1] = $3 }
  END {
    split("display driver context frame swap", step, " ")
    split("start to the display opened|the GL driver loaded|windows, controls and the context|textures and model lists|the first frame, drawn and swapped", label, "|")
    printf "  %-36s %15s %15s\n", "step", "bare wall/CPU", "gestura wall/CPU"
    for (i = 1; i <= 5; ++i) {
      p = step[i - 1]
      printf "  %-36s %7.1f/%-7.1f %7.1f/%-7.1f\n", label[i], bw[step[i]] - (i > 1 ? bw[p] : 0), bc[step[i]] - (i > 1 ? bc[p] : 0), ew[step[i]] - (i > 1 ? ew[p] : 0), ec[step[i]] - (i > 1 ? ec[p] : 0)
    }
  }' bare.median editor.median

# The code the software GL made for the editor's first frame, by kind: compiled (a millisecond or
# more to machine code) or taken from Mesa's shader cache; then the same start with the cache
# empty, as on a first start.
code_kinds() {  # log
  awk '$1 == "code" {
      kind = $2; sub(/[0-9]*_?variant.*$/, "", kind); sub(/[0-9]+$/, "", kind)
      if ($3 >= 1e6) { compiled[kind]++; ms[kind] += $3 / 1e6 } else cached[kind]++
      kinds[kind] = 1
    }
    END { for (k in kinds) printf "    %-16s %2d compiled (%5.1f ms to machine code), %2d from the cache\n", k, compiled[k], ms[k], cached[k] }' "$1" | sort
}
echo "The software GL's code for the editor's first frame (the last start):"
code_kinds "start$starts.log"
cold_cache=$(mktemp -d)
MESA_SHADER_CACHE_DIR="$cold_cache" start_once editor cold.log >cold.steps
rm -rf "$cold_cache"
printf '  the same start with an empty shader cache: first swap after %.0f ms, CPU %.0f ms (warm: %.0f ms, CPU %.0f ms)\n' \
  "$(awk '$1 == "swap" { print $2 }' cold.steps)" "$(awk '$1 == "swap" { print $3 }' cold.steps)" \
  "$editor_ms" "$(awk '$1 == "swap" { print $3 }' editor.median)"
code_kinds cold.log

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
