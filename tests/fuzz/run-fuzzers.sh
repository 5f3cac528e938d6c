#!/usr/bin/env bash
# Builds every libFuzzer target with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# build-fuzz/ and runs them side by side for the given seconds, each from its seed inputs
# (tests/fuzz/corpus/<target>) and the inputs it found before (build-fuzz/corpus/<target>), with inputs
# up to 1 MB. A failing input is left in build-fuzz/ as crash-* (or leak-*, timeout-*); copy it to
# tests/fuzz/regressions/<target>/ once fixed, so that the test command replays it. Each target's
# output goes to build-fuzz/logs/.
# Usage: tests/fuzz/run-fuzzers.sh [seconds per target, default 60] [target ...]
set -euo pipefail
seconds=${1:-60}
shift || true
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-fuzz"

"$root/scripts/install-deps.sh" --fuzz
# Undefined behaviour stops the target as a memory fault does, so the fuzzer keeps the input.
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DHMI_FUZZ=ON -DHMI_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
targets=${*:-$(cd "$root/tests/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')}
cmake --build "$build" --target $targets

mkdir -p "$build/logs"
declare -A pids
for target in $targets; do
    mkdir -p "$build/corpus/$target"
    echo "== $target: $seconds s (log: build-fuzz/logs/$target.log)"
    (cd "$build" && exec "$build/fuzz/$target" -max_total_time="$seconds" -max_len=1048576 -timeout=60 \
        -rss_limit_mb=4096 -print_final_stats=1 "$build/corpus/$target" "$root/tests/fuzz/corpus/$target") \
        >"$build/logs/$target.log" 2>&1 &
    pids[$target]=$!
done

status=0
for target in $targets; do
    if wait "${pids[$target]}"; then
        echo "== $target: clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$target.log" | grep -o '[0-9]*$') runs)"
    else
        echo "== $target FAILED: see build-fuzz/logs/$target.log"
        status=1
    fi
done
exit $status
