# Sourced by the scripts that drive private desktops: one deadline for
# every wait, long enough for a loaded machine of two cores and waited out
# only on a fault.
deadline=30

# Runs `$@` every 0.1 s until it succeeds or the deadline passes.
wait_for() {
  local end=$((SECONDS + deadline))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}
