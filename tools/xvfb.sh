# Sourced by tools/test and tools/run: starts a private Xvfb (1280x800x24) on a free display
# number, exports DISPLAY and stops the server when the calling script exits.
start_private_xvfb() {
  local n
  for n in $(seq 91 199); do
    [[ -e /tmp/.X${n}-lock || -e /tmp/.X11-unix/X${n} ]] && continue
    Xvfb ":${n}" -screen 0 1280x800x24 -nolisten tcp -noreset +extension GLX >/tmp/gestura-xvfb-${n}.log 2>&1 &
    GESTURA_XVFB_PID=$!
    local tries
    for tries in $(seq 1 100); do
      if xdpyinfo -display ":${n}" >/dev/null 2>&1; then
        export DISPLAY=":${n}"
        trap 'kill "$GESTURA_XVFB_PID" 2>/dev/null || true' EXIT
        return 0
      fi
      kill -0 "$GESTURA_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$GESTURA_XVFB_PID" 2>/dev/null || true
  done
  echo "could not start Xvfb" >&2
  return 1
}
