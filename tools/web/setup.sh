#!/usr/bin/env bash
# Installs what the browser build needs on Debian 12 (emscripten, Chromium, node, the host tools
# that make the sounds) and a deb-src entry, since its libraries are built from Debian's source
# packages.
set -euo pipefail
sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo

packages=(emscripten chromium dpkg-dev cmake make pkg-config espeak-ng sox fonts-dejavu-core python3-fonttools
  libglm-dev nlohmann-json3-dev)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

update=0
if ! grep -rqsE '^(Types: *deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding Debian's source packages to apt's sources"
  src=/etc/apt/sources.list.d/quelmoria-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: *deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$src" >/dev/null
  else
    grep -hE '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/quelmoria-deb-src.list >/dev/null
  fi
  update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $update = 1 ]; then
  $sudo apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
