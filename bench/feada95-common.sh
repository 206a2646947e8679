# Shared by the Ada front-end and instrumentor benches (sourced).

now() { date +%s.%N; }

# best RUNS COMMAND...: the shortest of RUNS runs, in seconds.
best() {
  runs=$1
  shift
  b=""
  for k in $(seq "$runs"); do
    start=$(now)
    "$@" > /dev/null 2>&1 || true
    t=$(echo "$(now) - $start" | bc)
    if [ -z "$b" ] || [ "$(echo "$t < $b" | bc)" = 1 ]; then b=$t; fi
  done
  echo "$b"
}

# ratio PREVIOUS CURRENT: " (xR)" for CURRENT / PREVIOUS, nothing without
# a previous figure.
ratio() {
  [ -n "$1" ] && printf ' (x%s)' "$(echo "scale=2; $2 / $1" | bc)"
  return 0
}
