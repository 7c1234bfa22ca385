#!/bin/sh
# Installs the packages, builds Mosarq and starts it.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
exec ./build/bin/mosarq "$@"
