#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own (the targets and the libraries they
# link, nothing else; the compiler cache keeps a second build to minutes), then runs each target
# once over the inputs kept for it in tests/fixtures/fuzz/<target>/ (the empty input when it has
# none). Any sanitizer report, crash or leak fails the check. test.sh runs it; by hand:
#   tools/fuzz_check.sh [build folder]        (default build-fuzz)
# Prints one line a target and a closing "N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build-fuzz}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
JOBS="${ZD_FUZZ_JOBS:-$(nproc)}"

if [[ ! -f "$BUILD_DIR/build.ninja" ]]; then
    # -O1 and line tables only: quick to build, and every report names its lines.
    CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DZD_FUZZ=ON -DZD_SANITIZE=OFF \
        -DZD_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=None \
        -DCMAKE_C_FLAGS="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" >/dev/null
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target zd_fuzz_targets

# The sanitizers stop at their first report; leaks are reported at each target's exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
export XDG_RUNTIME_DIR="$SCRATCH/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
: >"$SCRATCH/empty"

# run_target NAME: the target over its kept inputs (libFuzzer runs each file given once and
# stops), in a folder of its own, as some targets write files there; its output goes to a log.
run_target() {
    local name=$1 inputs=() log="$SCRATCH/$1.log"
    local kept="$ROOT/tests/fixtures/fuzz/$name"
    if [[ -d "$kept" ]]; then
        mapfile -t inputs < <(find "$kept" -type f ! -name '*.md' | sort)
    fi
    ((${#inputs[@]})) || inputs=("$SCRATCH/empty")
    mkdir -p "$SCRATCH/work/$name"
    if (cd "$SCRATCH/work/$name" && TMPDIR="$SCRATCH/work/$name" timeout 900 "$BIN/$name" "${inputs[@]}" >"$log" 2>&1); then
        echo "pass $name (${#inputs[@]} inputs)"
    else
        echo "FAIL $name: $(grep -m1 -E 'ERROR: |runtime error: |SUMMARY: ' "$log" || tail -1 "$log")"
        sed -n '1,60p' "$log" >&2
    fi
}
ROOT="$PWD"
BIN="$(cd "$BUILD_DIR" && pwd)"
export -f run_target
export ROOT BIN SCRATCH

mapfile -t targets < <(find tests/fuzz -maxdepth 1 -name '*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
results="$SCRATCH/results"
printf '%s\n' "${targets[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_target "$1"' _ {} >"$results"
sort "$results"
passed=$(grep -c '^pass ' "$results" || true)
failed=$(grep -c '^FAIL ' "$results" || true)
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
