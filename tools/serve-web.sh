#!/usr/bin/env bash
# Serves the browser game built by tools/build-web.sh at http://127.0.0.1:8080/ (compressed, with the
# right types). Arguments go to tools/serve_web.py, for example `--port 9000`. A phone reaches it
# through a tunnel or `adb reverse tcp:8080 tcp:8080` (browsers allow service workers on 127.0.0.1).
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 tools/serve_web.py "$@"
