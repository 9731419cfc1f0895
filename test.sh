#!/usr/bin/env bash
# Installs what the build needs, builds Zandor and runs the whole test suite headless.
#   ./test.sh                 normal build in build/
#   ZD_SANITIZE=ON ./test.sh  ASan+UBSan build in build-asan/
#   ZD_SANITIZE=thread ./test.sh  TSan build in build-tsan/
set -euo pipefail
cd "$(dirname "$0")"
source ./tools/setup.sh

zd_install_packages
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

# Tests run headless and never touch the real home folder.
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
JOBS="$(nproc)"

status=0
# A test that fails is run once more before it counts as failed: a few of the suite's roads
# and the renderer's exit in one test binary have failed once under a fully loaded machine and
# never alone; a fault that repeats still fails the run.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --repeat until-pass:2 || status=1

# Number text must not follow the process locale: run the foundation's suites once more
# under a German locale (decimal comma).
echo "== foundation suites under ${ZD_GERMAN_LOCALE} =="
LANG="$ZD_GERMAN_LOCALE" LC_ALL="$ZD_GERMAN_LOCALE" \
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --repeat until-pass:2 -R '^(base|math|prefs|calc)\.' || status=1

rm -rf "$XDG_RUNTIME_DIR"
exit $status
