# Sourced by the cases that run dvsspv against real agents: start_agents N
# starts N dvsagtd on loopback, each on a port the system chooses and in a
# process group of its own, sharing one key file and an access file that
# admits everybody; AGENT_PORT_i and AGENT_PGID_i name them. They are
# stopped when the case's shell ends.
start_agents() {
  printf 'a shared secret for the supervisor tests\n' > "$WORK/dvs.key"
  chmod 600 "$WORK/dvs.key"
  printf '+ +\n' > "$WORK/access.ini"
  export DVS_KEYFILE="$WORK/dvs.key" DVS_AGT_WAIT_MS=10000 DVS_AGT_IDLE_MS=10000
  AGENT_COUNT=$1
  i=1
  while [ $i -le "$1" ]; do
    mkdir -p "$WORK/host$i"
    (cd "$WORK/host$i" && exec setsid dvsagtd -KEY="$WORK/dvs.key" -ACCESS="$WORK/access.ini" 0 \
       > "$WORK/agent$i.out" 2>&1) &
    pid=$!
    tries=0
    until grep -q 'listening on port' "$WORK/agent$i.out" 2>/dev/null; do
      tries=$((tries + 1))
      [ $tries -lt 100 ] || { echo "agent $i did not start"; cat "$WORK/agent$i.out"; return 1; }
      sleep 0.05
    done
    port=$(sed -n 's/.*listening on port \([0-9]*\).*/\1/p' "$WORK/agent$i.out")
    export AGENT_PORT_$i=$port AGENT_PGID_$i=$pid
    i=$((i + 1))
  done
  trap stop_agents EXIT
}

stop_agents() {
  i=1
  while [ $i -le "${AGENT_COUNT:-0}" ]; do
    eval "pg=\$AGENT_PGID_$i"
    [ -z "$pg" ] || kill -TERM "-$pg" 2>/dev/null
    i=$((i + 1))
  done
}

# Host declarations of the N agents, h1 ... hN.
host_lines() {
  i=1
  while [ $i -le "$1" ]; do
    echo "HOST h$i IS 127.0.0.1 (@AGENT_PORT_$i)"
    i=$((i + 1))
  done
}
