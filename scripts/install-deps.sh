#!/bin/sh
# Installs every Debian 12 package Mosarq needs to build, run and test.
set -e
if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$0" "$@"
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
    build-essential cmake ninja-build ccache pkg-config git \
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins qt6-qpa-plugins \
    libgl-dev libfreeimage-dev libdxflib-dev libpoppler-qt6-dev \
    libsane-dev sane-utils libwmf-dev libemf2svg-dev \
    libgtest-dev libgmock-dev libbenchmark-dev \
    cups cups-client cups-bsd printer-driver-cups-pdf \
    python3 python3-ezdxf python3-numpy poppler-utils \
    librsvg2-bin help2man desktop-file-utils appstream shared-mime-info \
    xvfb xauth x11-utils imagemagick img2pdf fonts-dejavu-core
