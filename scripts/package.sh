#!/usr/bin/env bash
# Builds the Debian package of both programs with CPack:
#   ./scripts/package.sh        -> build/packages/ruvo-vavad_<version>_<arch>.deb
# An office installs it with `apt install ./ruvo-vavad_*.deb` (see README).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ensure_packages
build
say "packaging"
(cd "$BUILD_DIR" && cpack -G DEB -B "$BUILD_DIR/packages" >/dev/null)
ls -1 "$BUILD_DIR"/packages/*.deb
