stale harness
