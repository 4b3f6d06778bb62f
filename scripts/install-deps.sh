#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds with, when any is missing.
set -euo pipefail

# Printing needs a font; the print tests read the PDF files back with poppler-utils.
packages=(g++ cmake ninja-build pkg-config locales
          qt6-base-dev qt6-serialport-dev libgl-dev
          libusb-1.0-0-dev libudev-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          librsvg2-bin dpkg-dev file man-db
          lintian desktop-file-utils appstream
          fonts-dejavu-core poppler-utils)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The CSV tests also run under a German locale, whose decimal separator is a comma.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the de_DE.UTF-8 locale"
  $sudo sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
