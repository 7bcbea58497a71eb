#!/bin/sh
# Writes the local promotion catalogue served by tools/promo_server (content/promo): the
# interstitial pictures and links, this product's native entries, a geo-IP answer, a store
# page and a privacy page. Every address in it is the loopback server's, so following a
# catalogue link never leaves the machine. Run by hand after editing; the output is committed.
set -eu
out="${1:-$(dirname "$0")/../../content/promo}"
base="http://127.0.0.1:8765/"
mkdir -p "$out/local/inst" "$out/local/qsniper/native" "$out/geoip/json" "$out/store/apps"

games="Tank_Rush Sky_Patrol Desert_Convoy Harbour_Siege Mountain_Watch Night_Raid Jungle_Ops Arctic_Strike"
colours="#7a3b1f #1f4f7a #8a6d1f #2f6a3a #5a2f7a #1f1f3a #3a5a1f #4f7a8a"

n=1
links=""
for g in $games; do
  c=$(echo $colours | cut -d' ' -f$n)
  name=$(echo "$g" | tr '_' ' ')
  convert -size 960x540 "gradient:$c-#101010" -gravity center -fill white -font DejaVu-Sans-Bold \
    -pointsize 72 -annotate +0-40 "$name" -pointsize 30 -annotate +0+60 "Another game by the makers of Quelmoria" \
    -quality 85 "$out/local/inst/$n.jpg"
  id=$(echo "$g" | tr 'A-Z_' 'a-z.' | tr -d '.')
  links="$links${base}store/apps/details?id=com.quelmoria.$id,"
  n=$((n + 1))
done
# One line: the top-new-games list is cut at commas only, so line breaks would stay in its links.
printf '%s' "${links%,}" > "$out/local/inst/inst_links.html"

# Native entries: five links, then five names. The fifth links to this game itself, which
# the promotion views never show.
native="Tank_Rush Sky_Patrol Desert_Convoy Night_Raid Quelmoria"
n=1
list=""
names=""
for g in $native; do
  c=$(echo $colours | cut -d' ' -f$n)
  name=$(echo "$g" | tr '_' ' ')
  id=$(echo "$g" | tr 'A-Z_' 'a-z.' | tr -d '.')
  [ "$g" = Quelmoria ] && id=sniper
  convert -size 256x256 "gradient:$c-#202020" -gravity center -fill white -font DejaVu-Sans-Bold \
    -pointsize 34 -annotate +0+0 "$(echo "$name" | tr ' ' '\n')" -quality 85 "$out/local/qsniper/native/$n.jpg"
  list="$list${base}store/apps/details?id=com.quelmoria.$id
"
  names="$names$name
"
  n=$((n + 1))
done
printf '%s%s' "$list" "$names" > "$out/local/qsniper/native/native_links_qsniper.html"

printf '{"status":"success","country":"Norway","countryCode":"NO","query":"127.0.0.1"}\n' \
  > "$out/geoip/json/index.json"
cat > "$out/store/apps/details" <<'HTML'
<!doctype html><html><head><meta charset="utf-8"><title>Store page</title></head>
<body><h1>Store page</h1><p>This loopback page stands in for a product's page in an app store.</p></body></html>
HTML
cat > "$out/privacy.html" <<'HTML'
<!doctype html><html><head><meta charset="utf-8"><title>Privacy policy</title></head>
<body><h1>Privacy policy</h1><p>Quelmoria keeps its progress on this device. The promotion
catalogue and the country are downloaded from the publisher's servers; ad and level events
are counted for the publisher's statistics.</p></body></html>
HTML

# The promotion interstitial's built-in picture (slot 0), shown before any catalogue picture.
pictures="$(dirname "$0")/../../content/pictures/promo"
mkdir -p "$pictures"
convert -size 960x540 "gradient:#1f3a5a-#0b0f16" -gravity center -fill white -font DejaVu-Sans-Bold \
  -pointsize 64 -annotate +0-30 "More sniper games" -pointsize 30 -annotate +0+50 "from the makers of Quelmoria" \
  "$pictures/more_games.png"
