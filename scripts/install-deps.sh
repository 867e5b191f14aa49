#!/usr/bin/env bash
# Installs every Debian package the program, its tests and its benchmarks need.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" -ne 0 ]; then
  echo "run as root (apt-get needs it)" >&2
  exit 1
fi
apt-get update -qq
apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config git ca-certificates \
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libqt6svg6 qt6-charts-dev qt6-networkauth-dev \
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-image-formats-plugins qt6-qpa-plugins \
  libquazip1-qt6-dev qtkeychain-qt6-dev \
  firebird3.0-server-core firebird3.0-utils firebird-dev libfbclient2 \
  libcurl4-openssl-dev libsane-dev \
  xvfb xauth fonts-dejavu-core python3 imagemagick chrony iso-codes \
  libgl-dev libqt6opengl6-dev libxkbcommon-dev libvulkan-dev >/dev/null
# Upgrade packages are checked with gpgv; gnupg makes the tests' signing key.
apt-get install -y -qq --no-install-recommends gpgv gnupg >/dev/null
apt-get install -y -qq --no-install-recommends poppler-utils libgif-dev python3-openpyxl libxml2-utils libreoffice-calc-nogui libreoffice-writer-nogui cups-daemon cups-client printer-driver-cups-pdf >/dev/null
apt-get install -y -qq --no-install-recommends python3-pyftpdlib >/dev/null
apt-get install -y -qq --no-install-recommends qt6-translations-l10n fonts-wqy-microhei >/dev/null
# The window placement test runs the main window under Xvfb with this window manager.
apt-get install -y -qq --no-install-recommends openbox >/dev/null
