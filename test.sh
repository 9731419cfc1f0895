#!/usr/bin/env bash
# Installs what the build and the tests need, builds Zandor and runs the whole test suite: the
# headless suite, the foundation's suites again under a German locale, then every road of the
# real program under Xvfb (tests/*/real_*.sh, `ctest -L real`); prints one summary. Between the
# first two every suite runs once more as one process (all its tests in turn).
#   ./test.sh                     normal build in build/
#   ZD_REAL=0 ./test.sh           the headless suite only (a quick local run)
#   ZD_SANITIZE=ON ./test.sh      ASan+UBSan build in build-asan/
#   ZD_SANITIZE=thread ./test.sh  TSan build in build-tsan/
#   ZD_FUZZ_CHECK=0 ./test.sh     without the fuzz targets' clang build and replay (CI runs it)
# A test that fails is run once more before it counts; the summary names every test that
# needed the second run. Under CI=true every test must run: a skipped test (a missing peer
# program among them) fails the run.
set -euo pipefail
cd "$(dirname "$0")"
source ./tools/setup.sh

zd_install_packages "${ZD_TEST_PACKAGES[@]}"
zd_ensure_german_locale

if [[ "${ZD_SANITIZE:-OFF}" == "ON" ]]; then
    BUILD_DIR="${ZD_BUILD_DIR:-build-asan}"
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
elif [[ "${ZD_SANITIZE:-OFF}" == "thread" ]]; then
    BUILD_DIR="${ZD_BUILD_DIR:-build-tsan}"
    export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp}"
else
    BUILD_DIR="${ZD_BUILD_DIR:-build}"
fi
# The plain build carries no debug information: a clean clone stays small and shares the
# compiler cache with the developers' Release builds. Sanitizer builds keep theirs.
if [[ "${ZD_SANITIZE:-OFF}" == "OFF" ]]; then
    BUILD_TYPE="${ZD_BUILD_TYPE:-Release}"
else
    BUILD_TYPE="${ZD_BUILD_TYPE:-RelWithDebInfo}"
fi
zd_configure_and_build "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DZD_SANITIZE="${ZD_SANITIZE:-OFF}"

# Tests run headless and never touch the real home folder or the checkout.
export QT_QPA_PLATFORM=offscreen
SCRATCH="$(mktemp -d)"
export XDG_RUNTIME_DIR="$SCRATCH/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$SCRATCH"' EXIT
JOBS="$(nproc)"
TESTING="$BUILD_DIR/Testing/Temporary"

status=0
SUMMARY=()
FLAKY=()
SKIPPED=()
FAILED=()

# The names of the tests a ctest log lists after the heading given.
listed_after() {
    awk -v head="$2" '
        index($0, head) == 1 { on = 1; next }
        on && /^[[:space:]]+[0-9]+ - / { sub(/^[[:space:]]+[0-9]+ - /, ""); sub(/ \(.*$/, ""); print; next }
        on && !/^[[:space:]]*$/ { on = 0 }' "$1"
}

# run_group NAME ctest-arguments...: runs the group; a test that fails is run once more.
run_group() {
    local name=$1 start end log first rerun regex
    shift
    log="$SCRATCH/$name.log"
    echo "== $name =="
    start=$(date +%s)
    rm -f "$TESTING/LastTestsFailed.log"
    local rc=0
    ctest --test-dir "$BUILD_DIR" --output-on-failure "$@" 2>&1 | tee "$log" || rc=$?
    mapfile -t first < <(listed_after "$log" "The following tests FAILED:")
    if ((rc != 0)) && ((${#first[@]} == 0)); then
        echo "== $name: ctest failed without naming a test (exit $rc) =="
        FAILED+=("$name: ctest itself (exit $rc)")
        status=1
    fi
    local -a still=()
    if ((${#first[@]})); then
        regex="^($(printf '%s\n' "${first[@]}" | sed 's/[][\.*^$+?(){}|/]/\\&/g' | paste -sd'|'))\$"
        echo "== $name: ${#first[@]} failed; running them once more =="
        rerun="$SCRATCH/$name-rerun.log"
        ctest --test-dir "$BUILD_DIR" --output-on-failure "$@" -R "$regex" 2>&1 | tee "$rerun" || true
        mapfile -t still < <(listed_after "$rerun" "The following tests FAILED:")
        local t
        for t in "${first[@]}"; do
            if printf '%s\n' "${still[@]}" | grep -Fxq -- "$t"; then
                FAILED+=("$t")
            else
                FLAKY+=("$t")
            fi
        done
        ((${#still[@]})) && status=1
    fi
    local -a skipped=()
    mapfile -t skipped < <(listed_after "$log" "The following tests did not run:")
    SKIPPED+=("${skipped[@]}")
    local total
    total=$(grep -Eo 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -1 || true)
    end=$(date +%s)
    SUMMARY+=("$(printf '%-28s %5s tests  %4d failed  %3d skipped  %4d s' "$name" "${total:-0}" \
        "${#still[@]}" "${#skipped[@]}" $((end - start)))")
}

run_group headless -LE real -j "$JOBS"

# The libFuzzer targets built with clang under ASan and UBSan in build-fuzz/ (the compiler
# cache keeps it to minutes), each run over the inputs kept for it: a sanitizer report fails.
run_fuzz_check() {
    local name=fuzz-asan-ubsan start end log total failed
    echo "== $name =="
    start=$(date +%s)
    log="$SCRATCH/$name.log"
    local rc=0
    ZD_FUZZ_JOBS="$JOBS" ./tools/fuzz_check.sh "${ZD_FUZZ_BUILD_DIR:-build-fuzz}" 2>&1 | tee "$log" || rc=$?
    total=$(grep -Eo '^fuzz: [0-9]+ passed, [0-9]+ failed' "$log" | tail -1 || true)
    failed=$(grep -Eo '[0-9]+ failed' <<<"$total" | grep -Eo '^[0-9]+' || echo 1)
    if ((rc != 0)); then
        ((failed > 0)) || failed=1
        FAILED+=("$name: $(grep -E '^FAIL ' "$log" | head -5 | paste -sd';' || echo "the build (exit $rc)")")
        status=1
    fi
    end=$(date +%s)
    SUMMARY+=("$(printf '%-28s %5s tests  %4d failed  %3d skipped  %4d s' "$name" \
        "$(grep -Eo '[0-9]+ passed' <<<"$total" | grep -Eo '^[0-9]+' || echo 0)" "$failed" 0 $((end - start)))")
}
if [[ "${ZD_FUZZ_CHECK:-1}" != "0" && "${ZD_SANITIZE:-OFF}" == "OFF" ]]; then
    run_fuzz_check
fi

# ctest gives each test a process of its own; a developer who runs a suite's binary runs all
# its tests in one. So every suite runs once more whole: no test may depend on what an earlier
# one in its process left behind (a setting, a table, a window). A suite that fails is run
# once more before it counts.
run_whole_suites() {
    local name=whole-suites start end logs suite rc
    echo "== $name =="
    start=$(date +%s)
    logs="$SCRATCH/whole"
    mkdir -p "$logs"
    local -a suites=() failing=() still=()
    mapfile -t suites < <(find "$BUILD_DIR" -maxdepth 1 -type f -name 'test_*' -perm -u+x | sort)
    # Each suite's binary and the file its log goes to; prints the suite and its exit code.
    # A suite that hangs is stopped after twenty minutes (the longest whole suite takes about two).
    local run='timeout 1200 "$1" --gtest_brief=1 >"$2/$(basename "$1").log" 2>&1; echo "$(basename "$1") $?"'
    printf '%s\n' "${suites[@]}" | xargs -P "$JOBS" -I{} sh -c "$run" _ {} "$logs" >"$logs/codes.txt"
    while read -r suite rc; do
        ((rc == 0)) || failing+=("$suite")
    done <"$logs/codes.txt"
    for suite in "${failing[@]}"; do
        echo "== $name: $suite failed; its failures, then running it once more =="
        grep -E '^\[  FAILED  \]' "$logs/$suite.log" | head -20 || tail -20 "$logs/$suite.log"
        if timeout 1200 "$BUILD_DIR/$suite" --gtest_brief=1 >"$logs/$suite-rerun.log" 2>&1; then
            FLAKY+=("$suite (whole)")
        else
            grep -E '^\[  FAILED  \]' "$logs/$suite-rerun.log" | head -20 || tail -20 "$logs/$suite-rerun.log"
            FAILED+=("$suite (whole)")
            still+=("$suite")
            status=1
        fi
    done
    local total
    total=$(for suite in "${suites[@]}"; do cat "$logs/$(basename "$suite").log"; done 2>/dev/null | grep -Eo '^\[==========\] [0-9]+ tests? from [0-9]+ test suites? ran' |
        awk '{ n += $2 } END { print n + 0 }')
    end=$(date +%s)
    echo "== $name: ${#suites[@]} suites, $total tests, ${#still[@]} failed =="
    SUMMARY+=("$(printf '%-28s %5s tests  %4d failed  %3d skipped  %4d s' "$name (${#suites[@]})" "$total" \
        "${#still[@]}" 0 $((end - start)))")
}
run_whole_suites

# Number text must not follow the process locale: run the foundation's suites once more
# under a German locale (decimal comma).
LANG="$ZD_GERMAN_LOCALE" LC_ALL="$ZD_GERMAN_LOCALE" \
    run_group "foundation-$ZD_GERMAN_LOCALE" -LE real -j "$JOBS" -R '^(base|math|prefs|calc)\.'

if [[ "${ZD_REAL:-1}" != "0" ]]; then
    # Each road counts as two processors: about half the cores run roads at once.
    run_group real -L real -j "$JOBS"
fi

echo
echo "== summary =="
printf '%s\n' "${SUMMARY[@]}"
if ((${#FLAKY[@]})); then
    echo "needed a second run (flaky: mend them):"
    printf '    %s\n' "${FLAKY[@]}"
fi
if ((${#SKIPPED[@]})); then
    echo "skipped:"
    printf '    %s\n' "${SKIPPED[@]}"
    if [[ "${CI:-}" == "true" ]]; then
        echo "CI runs every test: a skipped test fails the run"
        status=1
    fi
fi
if ((${#FAILED[@]})); then
    echo "failed twice:"
    printf '    %s\n' "${FAILED[@]}"
fi
((status == 0)) && echo "all tests passed" || echo "TESTS FAILED"
exit $status
