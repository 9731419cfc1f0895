# Shared set-up of run.sh and test.sh: Debian packages, locale, configure and build.
# Besides the development packages, the Qt platform plugins (offscreen) and Mesa's EGL and
# software renderer are named, since headless tests and OpenGL need them, the peers that read
# printed PDF and EPS files back (qpdf, poppler, Ghostscript), and the X tools the
# checks of the real program under Xvfb drive it and grab its window with.
# Sourced, not run.

ZD_PACKAGES=(cmake ninja-build ccache g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
    libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
    libocct-ocaf-dev libocct-visualization-dev libocct-data-exchange-dev libtbb-dev libembree-dev
    qt6-base-dev libqt6opengl6-dev libfreeimage-dev xvfb xauth libgl1-mesa-dev libglu1-mesa-dev
    libegl-dev libspnav-dev libavformat-dev libavcodec-dev libswscale-dev zlib1g-dev libjpeg-dev
    libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-liberation2 locales
    qt6-qpa-plugins libegl-mesa0 libgl1-mesa-dri x11-apps xdotool ghostscript qpdf poppler-utils
    desktop-file-utils xdg-utils libfile-mimeinfo-perl shared-mime-info x11-utils libxcb1-dev)
# The peers the tests read the program's files back with: FreeCAD (freecadcmd) for STEP, IGES
# and STL, ezdxf, dxflib and LibreCAD for DXF, view3dscene's tovrmlx3d for VRML 1.0 and 2.0;
# clang with its sanitizer and libFuzzer runtimes for the fuzz targets (tools/fuzz_check.sh);
# and the DXF and DWG files other programs wrote that the drawing import's tests read (LibreCAD's
# library and patterns, FreeCAD's templates, OpenSCAD's, Z88's, assimp's and Data Explorer's
# samples; the DWG peers come from npm into the build folder); installed by test.sh only.
ZD_TEST_PACKAGES=(freecad python3-ezdxf libdxflib-dev librecad view3dscene clang libclang-rt-14-dev
    librecad-data freecad-common openscad-testing-data z88-data assimp-testmodels dxsamples)

zd_sudo() {
    if [[ "$(id -u)" == "0" ]]; then "$@"; else sudo "$@"; fi
}

# Installs ZD_PACKAGES and the packages given besides them.
zd_install_packages() {
    local missing=()
    local p
    local wanted=("${ZD_PACKAGES[@]}" "$@")
    for p in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        zd_sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive zd_sudo apt-get install -y -qq "${wanted[@]}" >/dev/null
    fi
}

# Picks a German locale for the second test pass, generating de_DE.UTF-8 when missing.
zd_ensure_german_locale() {
    ZD_GERMAN_LOCALE=de_DE.UTF-8
    if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
        if command -v localedef >/dev/null; then
            zd_sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || true
        fi
    fi
    if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
        echo "warning: de_DE.UTF-8 is not available; the second pass uses C.UTF-8" >&2
        ZD_GERMAN_LOCALE=C.UTF-8
    fi
    export ZD_GERMAN_LOCALE
}

zd_configure_and_build() {
    local dir="$1"
    shift
    # Paths under the checkout are hashed relative to it and the working folder is left out,
    # so every clone and worktree of the project shares one compiler cache.
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
    export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
    if [[ ! -f "$dir/build.ninja" ]]; then
        cmake -S . -B "$dir" -G Ninja "$@"
    else
        cmake "$dir" "$@" >/dev/null
    fi
    cmake --build "$dir" -j "$(nproc)"
}
