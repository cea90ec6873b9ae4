#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for the given number
# of seconds (default 60), seeded from the test fixtures.  Exits non-zero when a target finds
# a crash, a leak, undefined behaviour, a timeout or an out-of-memory case.
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VESKARIN_FUZZ_BUILD:-$root/build-fuzz}"
jobs="${VESKARIN_FUZZ_JOBS:-2}"

need=()
command -v clang++ >/dev/null || need+=(clang)
[ -n "$(find /usr/lib/llvm-*/lib/clang -name 'libclang_rt.fuzzer*.a' 2>/dev/null | head -n1)" ] || need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq && apt-get install -y -qq "${need[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVESKARIN_FUZZ=ON -DVESKARIN_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" -j"$jobs" --target veskarin_fuzz

fixtures="$root/tests/core/fixtures"
failed=0
targets="${VESKARIN_FUZZ_TARGETS:-fuzz_file_header fuzz_pole_zero fuzz_fap_text fuzz_fap_lookup fuzz_timestamp fuzz_curve fuzz_numbers fuzz_stationxml fuzz_resp}"
for target in $targets; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  cp -n "$fixtures"/* "$corpus"/ 2>/dev/null || true
  case "$target" in
    fuzz_timestamp)
      printf '2005.02.01 10:20:30' > "$corpus/seed_ts"
      printf '2005,032,10:20:30.0000' > "$corpus/seed_sac_start"
      printf '2005.01.02 10:20:30 / 2007.06.30 00:00:00' > "$corpus/seed_interval" ;;
    fuzz_curve)
      { printf '\x84'; printf '0.001|20|300|'; cat "$fixtures/broadband_asterisk.sac"; } > "$corpus/seed_sac"
      { printf '\x03'; printf '0.001|20|300|'; cat "$fixtures/headerless_kvq.fap"; } > "$corpus/seed_fap" ;;
    fuzz_numbers)
      printf '1.2345678e+003' > "$corpus/seed_e"
      printf '\x03\x00\x00\x00\x00\x00\x00\xf0\x3f' > "$corpus/seed_one" ;;
    fuzz_stationxml)
      cp -n "$root"/tests/core/stationxml/*.xml "$corpus"/ ;;
    fuzz_resp)
      cp -n "$root"/tests/core/resp/RESP.* "$corpus"/ ;;
  esac
  echo "== $target for ${seconds}s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -max_len=16384 -timeout=25 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" 2> "$build/$target.log"; then
    echo "!! $target failed; see $build/$target.log and $artifacts" >&2
    tail -n 40 "$build/$target.log" >&2
    failed=1
  fi
  grep -E 'stat::number_of_executed_units|Done [0-9]+ runs' "$build/$target.log" | tail -n 2 || true
done
exit $failed
