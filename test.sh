#!/usr/bin/env bash
# Installs what is missing, builds and runs every test with ctest, under the
# operator's Turkish locale so nothing leans on the C library's locale.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
export LANG=tr_TR.UTF-8 LC_ALL=tr_TR.UTF-8 QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
