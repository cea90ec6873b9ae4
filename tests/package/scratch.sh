# Sourced by the package tests: a scratch folder $work (removed on exit) and the list $pids of
# background processes the test starts (ended on exit).
veskarin_scratch() {
  work=$(mktemp -d "/tmp/$1.XXXXXX")
  pids=()
  trap veskarin_scratch_cleanup EXIT
}
veskarin_scratch_cleanup() {
  set +e
  local p
  for p in "${pids[@]}"; do
    kill "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
  rm -rf "$work"
}
