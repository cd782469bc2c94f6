#!/usr/bin/env bash
# Installs what is missing, builds, and opens the sample project.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh"
"$here/build/examples/kivo-make-sample" --check "$here/build/examples/sample.kvp"
