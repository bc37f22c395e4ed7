#!/usr/bin/env bash
# Builds the libraries the web build links, from Debian's source packages, with Emscripten, into
# a prefix under the cache directory. The prefix is named after the toolchain and source package
# versions and this script's own hash, so a change of any of them builds afresh and an unchanged
# set is built once. Prints the prefix on the last line of stdout.
#
# The sources come through a private apt configuration (deb-src lines for the system's suites);
# the system's own apt sources are not touched.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
cache="${RIDGELINE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ridgeline-web-deps}"
jobs="${JOBS:-4}"
export NODE_PATH=/usr/share/nodejs

packages=(libsdl2 libsdl2-ttf libsdl2-mixer freetype bullet sqlite3)

apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
suites=$(. /etc/os-release && echo "$VERSION_CODENAME")
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian $suites main
deb-src [signed-by=$keyring] http://deb.debian.org/debian $suites-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $suites-security main
EOF
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir")

# The versions decide the prefix; the source index is refreshed once a day at most.
if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null | head -1)" ]; then
  apt-get "${apt_opts[@]}" update -qq
fi
versions=""
for p in "${packages[@]}"; do
  v=$(apt-cache "${apt_opts[@]}" showsrc "$p" | awk '/^Version:/ {print $2}' | sort -V | tail -1)
  [ -n "$v" ] || { echo "build-deps: no source package $p" >&2; exit 1; }
  versions+="$p=$v "
done
key=$( (emcc --version | head -1; echo "$versions"; cat "$0") | sha256sum | cut -c1-16)
prefix="$cache/$key"
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

echo "build-deps: building ${versions}into $prefix" >&2
work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
(cd "$work/src" && apt-get "${apt_opts[@]}" source --download-only -qq "${packages[@]}" >/dev/null 2>&1)
for f in "$work"/src/*.orig.tar.*; do
  case "$f" in *.asc|*-ft2demos.*|*-ft2docs.*|*-www.*) continue ;; esac
  tar -xf "$f" -C "$work/src"
done
src() { find "$work/src" -maxdepth 1 -type d -name "$1" | head -1; }

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2")
build() {  # name source-dir cmake-args... : configure, build and install one library
  local name=$1 dir=$2
  shift 2
  echo "build-deps: $name" >&2
  emcmake cmake -S "$dir" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; echo "build-deps: $name failed (log: $work/$name.log)" >&2; exit 1; }
}

build sdl2 "$(src 'SDL2-*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build freetype "$(src 'freetype-*')" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_ttf "$(src 'SDL2_ttf-*')" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_INSTALL=ON
build sdl2_mixer "$(src 'SDL2_mixer-*')" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_INSTALL=ON
build bullet "$(src 'bullet3-*')" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DBUILD_BULLET3=OFF

# SQLite: the amalgamation is generated natively (needs tclsh), then compiled for the web.
echo "build-deps: sqlite" >&2
sq="$(src 'sqlite3-*')"
(mkdir -p "$work/build-sqlite" && cd "$work/build-sqlite" && "$sq/configure" >/dev/null &&
  make -j "$jobs" sqlite3.c >/dev/null) >"$work/sqlite.log" 2>&1 ||
  { tail -30 "$work/sqlite.log" >&2; exit 1; }
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
  -c "$work/build-sqlite/sqlite3.c" -o "$work/build-sqlite/sqlite3.o"
mkdir -p "$prefix/lib" "$prefix/include"
emar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite/sqlite3.o"
cp "$work/build-sqlite/sqlite3.h" "$prefix/include/"

echo "$versions" >"$prefix/versions.txt"
touch "$prefix/.done"
rm -rf "$work"
echo "$prefix"
