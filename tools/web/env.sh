# Sourced by the web build scripts: what Debian's emscripten needs to run here.
# Its JavaScript tools find their node modules (acorn, terser) in Debian's node path.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Configure scripts run test programs under node; its experimental fetch breaks emscripten's
# generated loaders.
case " ${NODE_OPTIONS:-} " in
  *" --no-experimental-fetch "*) ;;
  *) export NODE_OPTIONS="${NODE_OPTIONS:+$NODE_OPTIONS }--no-experimental-fetch" ;;
esac
