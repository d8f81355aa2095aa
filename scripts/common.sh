# Shared by the scripts beside it, which source it first.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# install_packages GROUP: installs what is missing of one group of scripts/packages.txt.
install_packages() {
    local package missing=() as_root=()
    for package in $(sed -n "s/^$1  *//p" scripts/packages.txt); do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || as_root=(sudo)
    # dpkg speaks of every package it unpacks, even under -qq, so its words go to a file unless something fails.
    local log=build/apt.log
    mkdir -p build
    echo "Installing ${missing[*]}; apt's output goes to $log"
    if ! { "${as_root[@]}" apt-get update -qq &&
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -qq -y --no-install-recommends \
            "${missing[@]}"; } >"$log" 2>&1; then
        cat "$log" >&2
        echo "Installing ${missing[*]} failed: apt's output is above, and in $log" >&2
        return 1
    fi
}

# configure PRESET
configure() {
    install_packages build
    [[ $1 != clang ]] || install_packages clang
    [[ -f build/$1/build.ninja ]] || cmake --preset "$1" --log-level=WARNING
}

# build PRESET [TARGET]
build() {
    configure "$1"
    cmake --build --preset "$1" --target "${2:-all}"
}
