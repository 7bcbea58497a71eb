#!/usr/bin/env bash
# Fails when a committed level file differs from what tools/levels/make_levels.py writes.
# The generator (and the modules it imports) writes beside itself (../../content/templates),
# so it runs from a copy.
set -euo pipefail
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tools/levels"
cp tools/levels/*.py "$scratch/tools/levels/"
# It reads some hand-made templates (the vehicle's fire rate), so the copy starts from them.
mkdir -p "$scratch/content"
cp -r content/templates "$scratch/content/"
python3 "$scratch/tools/levels/make_levels.py" > /dev/null
status=0
for made in "$scratch"/content/templates/*; do
    name=$(basename "$made")
    if ! cmp -s "$made" "content/templates/$name"; then
        echo "content/templates/$name does not match its generator (run python3 tools/levels/make_levels.py)"
        status=1
    fi
done
[ "$status" = 0 ] && echo "levels: the templates match their generator"
exit $status
