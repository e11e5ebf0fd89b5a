#!/usr/bin/env bash
# The demo scripts run against this build: a demo host, then each agent's seed.
# The seed's values go through the same rules as the screens, so a tightened rule
# that refuses one of them shows here, not when someone takes screenshots.
set -euo pipefail
build="$1"
repo="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export BUILD="$build"
"$repo/scripts/make-demo-host" "$tmp/host" >/dev/null
for cuit in 30712345671 20123456786; do
    "$repo/scripts/seed-demo" "$tmp/host/app" "$cuit" >/dev/null
done
