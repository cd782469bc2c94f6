#!/usr/bin/env bash
# Installs what is missing, builds, and opens the sample project in the designer.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh"
exec "$here/build/bin/kivo-designer" "$here/build/examples/sample.kvp"
