# Installs what building and testing btdissect needs, when it is missing.
# Sourced by ./run and ./test.  As root it runs apt-get (with one
# apt-get update); otherwise it prints the command to run.
btd_need_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "setup: installing ${missing[*]}" >&2
        if [ -z "${BTD_APT_UPDATED:-}" ]; then
            DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2 || return 1
            BTD_APT_UPDATED=1
        fi
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2 || return 1
    else
        echo "setup: missing packages: ${missing[*]}" >&2
        echo "setup: install them with: sudo apt-get install ${missing[*]}" >&2
        return 1
    fi
}

btd_setup_build() {
    btd_need_packages g++ cmake make pkg-config libpcap-dev zlib1g-dev
}

btd_setup_test() {
    btd_setup_build && btd_need_packages libgtest-dev libgmock-dev
}

# Configures and builds a build folder: btd_build DIR [TARGET] -- [cmake options...]
btd_build() {
    local dir=$1 target=all
    shift
    if [ $# -gt 0 ] && [ "$1" != "--" ]; then
        target=$1
        shift
    fi
    [ "${1:-}" = "--" ] && shift
    cmake -S . -B "$dir" "$@" >/dev/null || return 1
    cmake --build "$dir" --target "$target" -j "$(nproc)" -- --no-print-directory >/dev/null || {
        # show what failed
        cmake --build "$dir" --target "$target" -- --no-print-directory >&2
        return 1
    }
}

# What the browser tests need: Debian's Chromium, Node.js with npm, and
# playwright-core in tests/browser (from its package-lock.json; it brings
# no browser of its own).  As root the packages are installed; otherwise
# the command is printed and the tests are skipped.
btd_setup_browser() {
    local pkgs=()
    command -v chromium >/dev/null 2>&1 || pkgs+=(chromium)
    command -v node >/dev/null 2>&1 || pkgs+=(nodejs)
    command -v npm >/dev/null 2>&1 || pkgs+=(npm)
    if [ ${#pkgs[@]} -gt 0 ]; then
        btd_need_packages "${pkgs[@]}" || return 1
    fi
    if [ ! -d tests/browser/node_modules/playwright-core ]; then
        echo "setup: installing playwright-core into tests/browser" >&2
        (cd tests/browser && npm ci --no-audit --no-fund --loglevel=error >&2) || return 1
    fi
}
