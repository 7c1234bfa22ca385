#!/bin/sh
# Installs the packages, builds Mosarq and runs the whole test suite.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
# Print tests go through a real CUPS server with a PDF queue.
if [ "$(id -u)" -eq 0 ]; then
    ./scripts/setup-cups.sh
else
    sudo ./scripts/setup-cups.sh
fi
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
