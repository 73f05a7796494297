#!/bin/sh
# Makes the Debian package of a build tree in a scratch folder, unpacks it,
# and checks it as an installed copy, then installs the tree under another
# prefix as cmake --install does:   package.sh BUILD_DIR SOURCE_DIR
# every file the package lists is unpacked; the files a desktop needs are
# there; lintian finds no error; the unpacked programs answer without a
# display and the unpacked qmmakese builds a self-viewing file from the
# unpacked stub, at most 10 MiB for the sample; every installed path the
# manual names is there.
set -u
build=$1
source=$2
scratch=$(mktemp -d /tmp/qmpkg.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/quillomar_*_amd64.deb 2>/dev/null)
[ -f "$deb" ] || { echo "no quillomar_<version>_amd64.deb"; ls "$scratch/out"; exit 1; }
[ "$(basename "$deb")" = "quillomar_1.07_amd64.deb" ] || fail "package named $(basename "$deb")"
root=$scratch/root
dpkg-deb -x "$deb" "$root" || exit 1

dpkg-deb -c "$deb" | awk '{ print $6 }' | while read -r listed; do
  [ -e "$root/$listed" ] || { echo "listed but not unpacked: $listed"; exit 1; }
done || failed=1

id=example.tarnwick.Quillomar
for f in usr/bin/quillomar usr/bin/dislink usr/bin/qmmakese usr/libexec/quillomar/qmse \
         usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/mime/packages/quillomar.xml usr/share/icons/hicolor/scalable/apps/$id.svg \
         usr/share/icons/hicolor/16x16/apps/$id.png usr/share/icons/hicolor/256x256/apps/$id.png \
         usr/share/man/man1/quillomar.1.gz usr/share/man/man1/qmse.1.gz usr/share/man/man1/dislink.1.gz \
         usr/share/man/man1/qmmakese.1.gz usr/share/doc/quillomar/copyright usr/share/doc/quillomar/changelog.gz \
         usr/share/quillomar/manual/index.html usr/share/quillomar/manual/what-are-islands.html usr/share/quillomar/manual/manual.css; do
  [ -e "$root/$f" ] || fail "missing $f"
done
# Every installed path the manual, the manual pages and the README name is in
# the package (the sample's place among them); /usr/local is CMake's prefix.
named=$(grep -ho '/usr/[A-Za-z0-9_./-]*[A-Za-z0-9_]' "$source"/docs/manual/*.html "$source"/data/man/*.1 \
        "$source"/README.md | grep -v '^/usr/local' | sort -u)
echo "$named" | grep -q '^/usr/share/quillomar/samples/tarnwick.ged$' || fail "the manual does not name the sample's place"
for path in $named; do
  [ -e "$root$path" ] || fail "named but not in the package: $path"
done
cmp -s "$root/usr/share/quillomar/samples/tarnwick.ged" "$source/samples/tarnwick.ged" ||
  fail "the package's sample is not samples/tarnwick.ged"
# No developer tool, nothing of the build tree.
for f in usr/bin/qmload usr/bin/qmzar usr/bin/qmse usr/libexec/quillomar/qmse.debug; do
  [ -e "$root/$f" ] && fail "the package holds $f"
done
for p in usr/bin/quillomar usr/libexec/quillomar/qmse; do
  file -b "$root/$p" | grep -q "not stripped" && fail "$p is not stripped"
done
dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6" || fail "Depends does not name Qt: $(dpkg-deb -f "$deb" Depends)"

noscreen="env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"
version=$($noscreen "$root/usr/bin/quillomar" --version) || fail "unpacked quillomar --version failed"
[ "$version" = "quillomar 1.07" ] || fail "unpacked quillomar --version: $version"
$noscreen XDG_CACHE_HOME="$scratch/cache" "$root/usr/libexec/quillomar/qmse" --help | head -n 1 | grep -q "^usage: qmse" ||
  fail "unpacked qmse --help gave no usage"
"$root/usr/bin/qmmakese" "$source/samples/tarnwick.ged" "$scratch/family.run" >"$scratch/make.log" 2>&1 ||
  fail "unpacked qmmakese: $(cat "$scratch/make.log")"
size=$(stat -c %s "$scratch/family.run" 2>/dev/null || echo 0)
[ "$size" -gt 0 ] && [ "$size" -le 10485760 ] || fail "self-viewing file of the sample: $size bytes"

# The same tree under any prefix (DESTDIR honoured); the programs find each
# other through the folders relative to bin/.
DESTDIR="$scratch/dest" cmake --install "$build" --prefix /opt/qm >"$scratch/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$scratch/install.log")"
prefix=$scratch/dest/opt/qm
for f in bin/quillomar libexec/quillomar/qmse share/applications/$id.desktop share/man/man1/qmse.1.gz; do
  [ -e "$prefix/$f" ] || fail "cmake --install made no $f"
done
[ -d "$prefix/share/quillomar" ] || fail "cmake --install made no share/quillomar"
"$prefix/bin/qmmakese" "$source/samples/tarnwick.ged" "$scratch/prefix.run" >"$scratch/make.log" 2>&1 ||
  fail "qmmakese under /opt/qm: $(cat "$scratch/make.log")"

lintian --fail-on error --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 ||
  { grep -v "root privileges" "$scratch/lintian.log"; fail "lintian reports an error"; }
exit $failed
