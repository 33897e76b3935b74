# Sourced by the real-window tests: start_display WORK starts an Xvfb of its own (the variable
# xvfb holds its pid) and exports DISPLAY once the server really serves, or stops the test with
# the server's log after 30 s.
start_display() {
  local work=$1 ready=0
  # Xvfb picks a free display number itself and writes it once it accepts connections, so
  # parallel runs never share a display and the game never starts before its server is up.
  Xvfb -displayfd 3 -screen 0 720x1100x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 300); do
    if [ -s "$work/display" ]; then
      export DISPLAY=:$(tr -dc 0-9 <"$work/display")
      # A client that connects and asks one thing: the server is really serving.
      if xdotool getmouselocation >/dev/null 2>&1; then ready=1; break; fi
    fi
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$ready" -ne 1 ]; then
    echo "the X server did not accept connections within 30 s; its log:"
    cat "$work/xvfb.log"
    exit 1
  fi
}

# wait_log FILE PATTERN [N] waits until N (default 1) lines of the log FILE match the extended
# regular expression PATTERN, for at most 10 s; its status says whether they came.
wait_log() {
  local file=$1 pattern=$2 want=${3:-1} have
  for _ in $(seq 100); do
    have=$(grep -cE -- "$pattern" "$file" 2>/dev/null) || true
    [ "${have:-0}" -ge "$want" ] && return 0
    sleep 0.1
  done
  return 1
}

# game_window NAME prints the id of the first window titled NAME once it is mapped and viewable
# (a press or a key sent before that goes nowhere), waiting at most 20 s; empty when none came.
game_window() {
  timeout 20 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}
