#!/usr/bin/env bash
# Installs what is missing, builds and starts Kirimat; arguments pass through
# (./run.sh --self-test runs the built-in self-test).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
exec build/src/kirimat "$@"
