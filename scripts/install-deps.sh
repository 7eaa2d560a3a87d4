#!/usr/bin/env bash
# Installs the Debian 12 packages TALVO needs. Run as root.
#   install-deps.sh build   to build the programs and run them (embedded database)
#   install-deps.sh demo    the same, and a virtual screen when there is no display
#   install-deps.sh         everything the tests need as well (the default)
set -euo pipefail
what=${1:-test}

build=(
    cmake g++ make qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase qt6-qpa-plugins
    libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils libzint-dev libcups2-dev dpkg-dev
    qt6-translations-l10n fonts-noto-core fonts-dejavu-core
)
screen=(xvfb xauth)
tests=(
    clang-format firebird3.0-server cups cups-bsd cups-client imagemagick zbar-tools poppler-utils
)

packages=("${build[@]}")
case "$what" in
    build) ;;
    demo) [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || packages+=("${screen[@]}") ;;
    test) packages+=("${screen[@]}" "${tests[@]}") ;;
    *) echo "usage: $0 [build | demo | test]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "Debian packages: all there."
    exit 0
fi
echo "Installing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
