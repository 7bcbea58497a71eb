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
python3 "$scratch/tools/levels/make_levels.py" > /dev/null
status=0
for made in "$scratch"/content/templates/*; do
    name=$(basename "$made")
    if ! cmp -s "$made" "content/templates/$name"; then
        echo "content/templates/$name does not match its generator (run python3 tools/levels/make_levels.py)"
        status=1
    fi
done
[ "$status" = 0 ] && echo "levels: $(ls "$scratch"/content/templates | wc -l) generated files match"
exit $status
