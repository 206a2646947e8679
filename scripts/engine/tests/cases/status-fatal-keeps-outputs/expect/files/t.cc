previous harness
