#!/usr/bin/env bash
# The 32-bit wine that runs the shipped quendo-setup.exe on an x86_64 machine whose kernel
# refuses 32-bit programs: Debian 12's i386 wine, never installed but unpacked into a
# private root, run by a qemu-i386 built from Debian's qemu source with qemu-i386-wine.patch
# (what it fixes is said there), to which a binfmt_misc entry sends every i386 ELF program.
# The system's 64-bit wineserver serves the 32-bit clients.
#
#   tests/win32/run32/setup.sh          makes (or reuses) the set-up, registers the binfmt
#                                       entry, prints the set-up's folder: its wine loader is
#                                       root/usr/lib/wine/wine, a fresh win32 prefix prefix/
#   tests/win32/run32/setup.sh remove   removes the binfmt entry and every cached set-up
#
# The set-up is cached under QUENDO_RUN32_CACHE (default /var/cache/quendo-run32), in a
# folder named after what it was built from: the wine version, qemu's source version and
# the patch's hash. Outside that folder it changes one binfmt_misc entry ("quendo-run32")
# and, on its first run, adds i386 to dpkg's architectures; it installs no package.
# Needs root (binfmt_misc). Its messages go to the error output.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${QUENDO_RUN32_CACHE:-/var/cache/quendo-run32}
binfmt=quendo-run32
binfmt_dir=/proc/sys/fs/binfmt_misc

say() { printf 'run32: %s\n' "$*" >&2; }
die() { say "FAILED: $*"; exit 1; }
retry() {  # COMMAND...: the network may fail for a moment; three tries
  local try
  for try in 1 2 3; do
    "$@" && return 0
    [ "$try" = 3 ] || { say "retrying: $*"; sleep $((try * 10)); }
  done
  return 1
}

[ "$(id -u)" = 0 ] || die "must run as root (binfmt_misc)"
[ -w "$binfmt_dir/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt_dir" ||
  die "binfmt_misc is not mounted and cannot be"

if [ "${1:-}" = remove ]; then
  [ -e "$binfmt_dir/$binfmt" ] && echo -1 >"$binfmt_dir/$binfmt"
  rm -rf "$cache"
  say "binfmt entry $binfmt and $cache removed"
  exit 0
fi

# What the set-up is built from. The i386 wine must be the system's wine version (the
# 64-bit wineserver speaks its protocol); qemu's source is the one of the qemu-user-static
# that the system's package index offers.
wine_version=$(dpkg-query -W -f '${Version}' wine64)
qemu_version=$(apt-cache show "qemu-user-static=$(apt-cache policy qemu-user-static |
  sed -n 's/^ *Candidate: *//p')" | sed -n 's/^Source: qemu (\(.*\))$/\1/p' | head -n 1)
[ -n "$qemu_version" ] || qemu_version=$(apt-cache policy qemu-user-static | sed -n 's/^ *Candidate: *//p')
[ -n "$qemu_version" ] && [ "$qemu_version" != "(none)" ] || die "no qemu-user-static in the package index"
# (of the changes only, from the first file header: not of the words before it)
patch_hash=$(sed -n '/^--- /,$p' "$here/qemu-i386-wine.patch" | sha256sum | cut -c 1-12)
# (binfmt_misc takes ':' as its separator: none in the interpreter's path)
key=$(printf 'wine-%s_qemu-%s_patch-%s' "$wine_version" "$qemu_version" "$patch_hash" | tr -c 'A-Za-z0-9._\n-' '-')
S=$cache/$key
root=$S/root
wine=$root/usr/lib/wine/wine
wineserver=/usr/lib/wine/wineserver64

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9  # another test command may be making the same set-up

# 1. The i386 packages that installing wine32:i386 (and the X libraries winex11 loads)
# would bring in, as apt's simulation lists them, downloaded and unpacked, never installed:
# installed, /usr/bin/wine would start the 32-bit loader for the 64-bit tests too.
make_root() {
  local work=$S/debs before list
  rm -rf "$work" "$root" && mkdir -p "$work" "$root"
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  retry apt-get update -qq || die "apt-get update"
  before=$(md5sum /var/lib/dpkg/status)
  apt-get install -s --no-install-recommends "wine32:i386=$wine_version" libxrender1:i386 \
      libxrandr2:i386 libxi6:i386 libxcursor1:i386 libxfixes3:i386 libxinerama1:i386 \
      libxcomposite1:i386 |
    awk '/^Inst [^ ]+:i386 / { v = $3; if (v ~ /^\[/) v = $4; gsub(/[()]/, "", v); print $2 "=" v }' \
      >"$work/list"
  grep -qx "libwine:i386=$wine_version" "$work/list" || die "apt's simulation names no libwine:i386 $wine_version"
  mapfile -t list <"$work/list"
  (cd "$work" && retry apt-get download -q "${list[@]}" >download.log 2>&1) ||
    { tail "$work/download.log" >&2; die "apt-get download"; }
  [ "$before" = "$(md5sum /var/lib/dpkg/status)" ] || die "the dpkg status changed"
  local deb
  for deb in "$work"/*_i386.deb; do dpkg-deb -x "$deb" "$root"; done
  # What libwine's postinst does: wine's own zlib1.dll, from libz-mingw-w64, marked builtin.
  local mingw in
  for mingw in i686:i386 x86_64:x86_64; do
    in=/usr/${mingw%%:*}-w64-mingw32/lib/zlib1.dll
    [ -f "$in" ] || die "$in missing (package libz-mingw-w64)"
    { head -c 64 "$in"; printf 'Wine builtin DLL'; printf '\0%.0s' {1..16}; tail -c +97 "$in"; } \
      >"$root/usr/lib/i386-linux-gnu/wine/${mingw##*:}-windows/zlib1.dll"
  done
  # A library cache of its own: else the i386 ld.so reads the system's, which may name the
  # system's /lib32 libc, of another version than the root's ld.so.
  printf 'include /etc/ld.so.conf.d/*.conf\n' >"$root/etc/ld.so.conf"
  ldconfig -r "$root"
  say "$(wc -l <"$work/list") i386 packages unpacked into $root ($(du -sh "$root" | cut -f 1))"
  rm -rf "$work"
}

# 2. qemu-i386 from Debian's source, patched, static, with the root compiled in as its
# interpreter prefix (the tests start wine with env -i). Debian's source index is read
# through a private apt configuration: the system's sources are left alone.
build_qemu() {
  local work=$S/qemu mirror
  rm -rf "$work" && mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/sysroot"
  mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
  [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $0 !~ /security/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
  [ -n "$mirror" ] || die "no Debian mirror named in the system's apt sources"
  local suite
  for suite in bookworm bookworm-updates; do
    printf 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] %s %s main\n' "$mirror" "$suite"
  done >"$work/apt/sources.list"
  local apt=(apt-get -o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache")
  cd "$work"
  retry "${apt[@]}" update -qq || die "apt-get update of the source index"
  retry "${apt[@]}" source --download-only -q "qemu=$qemu_version" >source.log 2>&1 ||
    { tail source.log >&2; die "apt-get source qemu=$qemu_version"; }
  # (the source's signature is not checked: apt checked its files against the signed index)
  dpkg-source -q --no-check -x qemu_*.dsc src >extract.log 2>&1 || { tail extract.log >&2; die "dpkg-source"; }
  # The build's own dependencies, unpacked privately: static glib and pcre2, and meson.
  (cd sysroot && retry apt-get download -q libglib2.0-dev libpcre2-dev meson >download.log 2>&1) ||
    die "apt-get download of the build's dependencies"
  local deb
  for deb in sysroot/*.deb; do dpkg-deb -x "$deb" sysroot; done
  sed -i "s|^prefix=/usr\$|prefix=$work/sysroot/usr|" sysroot/usr/lib/x86_64-linux-gnu/pkgconfig/*.pc
  (cd src && patch -p1 <"$here/qemu-i386-wine.patch" >/dev/null) || die "the patch does not apply to qemu $qemu_version"
  mkdir build && cd build
  # Debian's meson runs on Debian's python, whatever python3 comes first in PATH.
  local PATH=/usr/bin:$PATH
  PKG_CONFIG_PATH=$work/sysroot/usr/lib/x86_64-linux-gnu/pkgconfig \
  PYTHONPATH=$work/sysroot/usr/lib/python3/dist-packages \
    ../src/configure --meson="$work/sysroot/usr/bin/meson" \
      --target-list=i386-linux-user --static --disable-system --disable-tools --disable-docs \
      --disable-werror --without-default-features --disable-plugins --disable-debug-info \
      --interp-prefix="$root" >configure.log 2>&1 || { tail -30 configure.log >&2; die "qemu's configure"; }
  PYTHONPATH=$work/sysroot/usr/lib/python3/dist-packages ninja -j2 qemu-i386 >build.log 2>&1 ||
    { tail -30 build.log >&2; die "qemu's build"; }
  mkdir -p "$S/bin"
  install -m 755 -s qemu-i386 "$S/bin/qemu-i386"
  cd "$S"
  rm -rf "$work"
  say "patched qemu-i386 $qemu_version: $S/bin/qemu-i386"
}

# 3. binfmt_misc: i386 ELF executables and shared objects (e_type 2 or 3, e_machine 3) go
# to the patched qemu. F: the kernel opens the interpreter when the entry is made.
register() {
  local entry=$binfmt_dir/$binfmt
  [ -e "$entry" ] && grep -qx "interpreter $S/bin/qemu-i386" "$entry" && grep -qx enabled "$entry" &&
    return 0
  [ -e "$entry" ] && echo -1 >"$entry"
  printf '%s' ":$binfmt:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$S/bin/qemu-i386:F" \
    >"$binfmt_dir/register"
  say "binfmt entry $binfmt -> $S/bin/qemu-i386"
}

# 4. A fresh win32 prefix, kept pristine: each test run works in a copy of it.
make_prefix() {
  local home=$S/home
  rm -rf "$S/prefix" "$home" && mkdir -p "$home"
  WINEPREFIX=$S/prefix "$wineserver" -k 2>/dev/null || true
  WINEPREFIX=$S/prefix WINEARCH=win32 HOME=$home WINEDEBUG=-all \
    WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=" \
    "$wine" wineboot -i >"$S/wineboot.log" 2>&1 || { tail "$S/wineboot.log" >&2; die "wineboot"; }
  WINEPREFIX=$S/prefix "$wineserver" -w  # the session ends by itself: the registry is saved
  # Wine linked the user's Desktop, Documents, ... to this HOME, which goes: folders of
  # their own in each copy of the prefix instead.
  local link
  for link in "$S"/prefix/drive_c/users/*/*; do
    [ -L "$link" ] && [ "$(readlink "$link")" = "$home" ] && rm "$link" && mkdir "$link"
  done
  grep -qx '#arch=win32' "$S/prefix/system.reg" || die "the prefix made is no win32 one"
  rm -rf "$home"
  say "fresh win32 prefix: $S/prefix"
}

started=$(date +%s)
[ -f "$root/.done" ] || { make_root; touch "$root/.done"; }
[ -f "$S/bin/.done" ] || { build_qemu; touch "$S/bin/.done"; }
register
"$wine" --version >/dev/null 2>&1 || die "the i386 wine loader does not start"
[ -f "$S/prefix/.done" ] || { make_prefix; touch "$S/prefix/.done"; }
say "set-up ready in $(($(date +%s) - started)) s: $S ($("$wine" --version))"
echo "$S"
