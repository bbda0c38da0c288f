#!/usr/bin/env bash
# Builds the browser game into build/web/: index.html, haulroad.js, haulroad.wasm, haulroad.data (the
# packaged assets), the service worker, the web manifest and its icons. Installs what is missing first
# (emscripten, node, chromium from Debian; puppeteer-core from npm for the browser tests), compiles
# Bullet from Debian's source package into build/web-deps/ (never committed) and unpacks zlib's and
# libpng's there, which the game's build compiles.
#   bash tools/build-web.sh            install, build Bullet once, build the game
#   bash tools/build-web.sh --no-npm   the same without the test packages
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${HAULROAD_JOBS:-4}
with_npm=1
[ "${1:-}" = "--no-npm" ] && with_npm=0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
. tools/apt.sh

# --- packages -----------------------------------------------------------------------------------
packages=(emscripten chromium cmake ninja-build libglm-dev nlohmann-json3-dev libfmt-dev libstb-dev libtinygltf-dev
          dpkg-dev xz-utils fonts-dejavu-core python3-fonttools)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq "${missing[@]}"
fi
if [ "$with_npm" = 1 ] && [ ! -d tests/web/node_modules/puppeteer-core ]; then
  # Chromium comes from Debian; the npm package only drives it.
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

# Debian's emscripten 3.1.6 finds its node modules only here.
export NODE_PATH=/usr/share/nodejs
node_emulator="/usr/bin/node;--no-experimental-fetch"

# --- Bullet from Debian's source package -----------------------------------------------------------
deps="$root/build/web-deps"
bullet_prefix="$deps/bullet-install"
if [ ! -f "$bullet_prefix/lib/libBulletDynamics.a" ]; then
  mkdir -p "$deps/src"
  if ! ls "$deps"/src/bullet_*.orig.tar.* >/dev/null 2>&1; then
    # apt-get source needs a deb-src entry for the suites apt already uses.
    if ! apt-get source --print-uris bullet >/dev/null 2>&1; then
      src_list=/etc/apt/sources.list.d/haulroad-deb-src.sources
      echo "adding $src_list (deb-src for Bullet's source package)"
      if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$src_list" >/dev/null
      else
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee "${src_list%.sources}.list" >/dev/null
      fi
      apt_get update -qq
    fi
    (cd "$deps/src" && apt_sudo="" apt_get source --download-only -qq bullet)
  fi
  rm -rf "$deps/bullet-src" && mkdir -p "$deps/bullet-src"
  tar -xf "$(ls "$deps"/src/bullet_*.orig.tar.* | head -1)" -C "$deps/bullet-src" --strip-components=1
  # Only the physics the game uses: collision, dynamics (the raycast vehicle) and the maths.
  emcmake cmake -S "$deps/bullet-src" -B "$deps/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$bullet_prefix" -DCMAKE_CXX_FLAGS="-O3 -flto" -DCMAKE_C_FLAGS="-O3 -flto" \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DBUILD_SHARED_LIBS=OFF -DUSE_GLUT=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DCMAKE_CROSSCOMPILING_EMULATOR="$node_emulator" >/dev/null
  cmake --build "$deps/bullet-build" -j "$jobs" --target BulletDynamics BulletCollision LinearMath
  mkdir -p "$bullet_prefix/lib" "$bullet_prefix/include"
  cp "$deps"/bullet-build/src/BulletDynamics/libBulletDynamics.a \
     "$deps"/bullet-build/src/BulletCollision/libBulletCollision.a \
     "$deps"/bullet-build/src/LinearMath/libLinearMath.a "$bullet_prefix/lib/"
  rm -rf "$bullet_prefix/include/bullet"
  (cd "$deps/bullet-src/src" && find . -name '*.h' -print0 | cpio -0pdm --quiet "$bullet_prefix/include/bullet" 2>/dev/null) ||
    (cd "$deps/bullet-src/src" && find . -name '*.h' -exec install -D -m 644 {} "$bullet_prefix/include/bullet/{}" \;)
fi

# --- libpng and zlib from Debian's source packages (Debian's patches applied) ----------------------
# The network's pictures go through the same decoder as in the native build; CMake compiles them.
for pkg in zlib libpng1.6; do
  if [ ! -f "$deps/$pkg-src/.unpacked" ]; then
    mkdir -p "$deps/src"
    if ! ls "$deps"/src/${pkg}_*.dsc >/dev/null 2>&1; then
      (cd "$deps/src" && apt-get source --download-only -qq "$pkg")
    fi
    rm -rf "$deps/$pkg-src"
    dpkg-source --no-check -x "$(ls "$deps"/src/${pkg}_*.dsc | head -1)" "$deps/$pkg-src" >/dev/null
    touch "$deps/$pkg-src/.unpacked"
  fi
done

# --- header-only libraries through a folder of links (never -I/usr/include) -------------------------
inc="$deps/include"
mkdir -p "$inc"
for d in glm nlohmann fmt stb tiny_gltf.h; do ln -sfn "/usr/include/$d" "$inc/$d"; done

# --- the text font cut to Latin-1, the glyphs the atlas bakes --------------------------------------
text_font="$root/build/web-fonts/Roboto-Medium-Latin1.ttf"
mkdir -p "$(dirname "$text_font")"
if [ ! -f "$text_font" ] || [ assets/fonts/Roboto-Medium.ttf -nt "$text_font" ]; then
  /usr/bin/python3 -m fontTools.subset assets/fonts/Roboto-Medium.ttf --unicodes=U+0020-00FF \
    --layout-features='*' --no-hinting --output-file="$text_font"
fi

# --- the game ------------------------------------------------------------------------------------
emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release -DHAULROAD_WEB=ON \
  -DHAULROAD_WEB_TEXT_FONT="$text_font" \
  -DHAULROAD_TESTS=OFF -DHAULROAD_BENCH=OFF -DHAULROAD_WEB_BULLET="$bullet_prefix" \
  -DHAULROAD_WEB_INCLUDE="$inc" -DHAULROAD_WEB_ZLIB_SRC="$deps/zlib-src" \
  -DHAULROAD_WEB_PNG_SRC="$deps/libpng1.6-src" -DCMAKE_CROSSCOMPILING_EMULATOR="$node_emulator" >/dev/null
cmake --build build/web-build -j "$jobs" --target haulroad_web

# --- the page ------------------------------------------------------------------------------------
out=build/web
mkdir -p "$out"
cp build/web-build/app/web/haulroad.js build/web-build/app/web/haulroad.wasm \
   build/web-build/app/web/haulroad.data "$out/"
cp web/index.html web/manifest.webmanifest web/icon-192.png web/icon-512.png "$out/"
# The sounds, left out of haulroad.data: the page fetches them after the first frame.
rm -rf "$out/sounds" "$out/ambience" && mkdir -p "$out/sounds" "$out/ambience"
cp assets/sounds/*.ogg "$out/sounds/"
cp assets/ambience/*.ogg "$out/ambience/"
# What only a level uses, also left out of haulroad.data (app/web/CMakeLists.txt lists it).
rm -rf "$out/models" "$out/ui"
while read -r file; do
  [ -n "$file" ] && install -D -m 644 "assets/$file" "$out/$file"
done < build/web-build/app/web/level-files.txt
# The service worker's cache is named after the build, so a new build replaces the old files.
version=$(cat "$out/haulroad.js" "$out/haulroad.wasm" "$out/haulroad.data" web/index.html "$out"/sounds/* \
  "$out"/ambience/* "$out"/models/* "$out"/ui/* | sha256sum | cut -c1-12)
sed "s/@BUILD@/$version/" web/sw.js > "$out/sw.js"
echo "built $out (build $version):"
ls -l "$out" "$out/sounds" "$out/ambience" "$out/models" "$out/ui" | awk 'NF >= 9 { printf "  %-24s %9d bytes\n", $9, $5 }'
