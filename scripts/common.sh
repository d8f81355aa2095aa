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
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -qq -y --no-install-recommends "${missing[@]}"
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
