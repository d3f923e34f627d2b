#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program through its launcher.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
bin="${NK_BUILD_DIR:-$top/build}/bin"
if [ -x "$bin/Nokaru6" ]; then
  exec "$bin/Nokaru6" "$@"
fi
echo "The program is built up to its libraries; the launcher (Nokaru6) is not part of this build yet." >&2
