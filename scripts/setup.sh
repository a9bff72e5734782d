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
