#!/usr/bin/env bash
# Runs the browser tests (tests/web/run.mjs) against build/web in headless Chromium as a phone.
# Needs tools/build-web.sh first. Arguments pick tests by name; HAULROAD_WEB_SHOTS=DIR keeps the
# screenshots, HAULROAD_WEB_UPDATE_REFERENCES=1 rewrites the reference pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
# Every test bounds itself; this bounds the whole run.
exec timeout 1500 node tests/web/run.mjs "$@"
