#!/usr/bin/env bash
# The editor's own figures, from real runs of the program with the demo content:
#   - time from starting the program to its first swapped frame (several cold starts);
#   - CPU time per pass of the main loop at rest and while animating (walk, run, attacks),
#     from one scripted session driven with xdotool.
# editor_bench.sh BIN_FOLDER [STARTS]. BIN_FOLDER holds gestura, its libraries, demogen and the
# probe gestura_passprobe.so (a GESTURA_BENCH build). Uses $DISPLAY, or a private Xvfb without one.
set -euo pipefail
bin=$(cd "$1" && pwd)
starts=${2:-5}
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

echo "Start to first swapped frame (${starts} starts, 1030 x 685 view, Mesa software GL):"
for i in $(seq 1 "$starts"); do
  t0=$(now)
  start_editor "start$i.log"
  wait_for_window
  sleep 1
  end_editor
  echo "  start $i: $(first_swap_ms "$t0" "start$i.log") ms"
done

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
phase rest 6 : :
phase walk 6 "xdotool keydown b" "xdotool keyup b"
phase run-in-place 6 "xdotool keydown 5" "xdotool keyup 5"
phase attacks 0 attack_presses :
phase rest-again 6 : :
end_editor

echo "Passes of one scripted session (CPU: the whole process, the software GL's threads included;"
echo "main thread: the loop itself, with the GL work Mesa does on it):"
awk '
  FNR == NR { name[++n] = $1; b[n] = $2; e[n] = $3; next }
  $1 == "swap" {
    if (have) for (i = 1; i <= n; ++i)
      if (pw >= b[i] && $2 <= e[i]) { cnt[i]++; wall[i] += $2 - pw; cpu[i] += $3 - pc; own[i] += $4 - pm }
    pw = $2; pc = $3; pm = $4; have = 1
  }
  END {
    printf "  %-13s %7s %10s %12s %15s %9s\n", "phase", "passes", "passes/s", "CPU ms/pass",
           "main thread ms", "CPU use"
    for (i = 1; i <= n; ++i) {
      if (!cnt[i]) { printf "  %-13s %7d\n", name[i], 0; continue }
      printf "  %-13s %7d %10.1f %12.2f %15.2f %8.0f%%\n", name[i], cnt[i], cnt[i] / (wall[i] / 1e9),
             cpu[i] / cnt[i] / 1e6, own[i] / cnt[i] / 1e6, 100 * cpu[i] / wall[i]
    }
  }' "$phases" session.log
