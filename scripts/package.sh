#!/usr/bin/env bash
# Builds the Debian package of TALVO (the programs, the texts of the windows,
# the default receipt layout, a desktop entry and its icon) into packages/.
# As root on Debian 12; installs what the build needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build
echo "Building the programs (no tests, no benchmarks) in build-package/"
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTALVO_BENCHMARKS=OFF >/dev/null
cmake --build build-package -j"$(nproc)" --target TALVO talvo-db receipt-layout package-documents
echo "Packing"
(cd build-package && cpack -G DEB -B "$PWD/../packages" >/dev/null)
rm -rf packages/_CPack_Packages
ls packages/*.deb
