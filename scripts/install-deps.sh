#!/usr/bin/env bash
# Installs the Debian 12 packages Kirimat needs to build, run and test, only
# those that are missing, and makes the Turkish locale the tests run under.
set -euo pipefail

PACKAGES=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-svg-dev qt6-pdf-dev
  libvips-dev libopencv-objdetect-dev libopencv-imgproc-dev opencv-data
  libqpdf-dev liblcms2-dev libsqlite3-dev libssl-dev libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev libjpeg-turbo-progs libjpeg62-turbo-dev
  fonts-dejavu-core locales xvfb xauth
  qt6-translations-l10n
  cups cups-client cups-ipp-utils cups-bsd dbus poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi

if ((${#missing[@]})); then
  echo "Eksik paketler kuruluyor: ${missing[*]}"
  $SUDO apt-get update -qq
  # The cups package would start a system cupsd; the tests run their own.
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^tr_TR\.utf-\?8$'; then
  echo "tr_TR.UTF-8 yerel ayarı oluşturuluyor"
  $SUDO localedef -i tr_TR -f UTF-8 tr_TR.UTF-8
fi
