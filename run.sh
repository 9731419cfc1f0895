#!/usr/bin/env bash
# Installs what the build needs, builds Zandor and starts it: ./run.sh [files...]
set -euo pipefail
cd "$(dirname "$0")"
source ./tools/setup.sh
zd_install_packages
BUILD_DIR="${ZD_BUILD_DIR:-build}"
zd_configure_and_build "$BUILD_DIR" >/dev/null
exec "$BUILD_DIR/tree/bin/zandor" "$@"
