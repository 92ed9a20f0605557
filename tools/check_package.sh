#!/usr/bin/env bash
# Builds the Debian package from the release tree (build/release, which
# ./tagwr and ./tagwright share) and checks it: the files it holds against
# the list below, its control fields, and that the programs run from a
# scratch root it was unpacked into (dpkg -x), without installing anything
# into /usr and without library paths.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/tools/bootstrap.sh"
tagwr_require_packages "${TAGWR_BUILD_PACKAGES[@]}" "${TAGWR_APP_PACKAGES[@]}" \
  "${TAGWR_PACKAGE_PACKAGES[@]}"

build="$root/build/release"
mkdir -p "$build"
if [ ! -f "$build/build.ninja" ] || ! grep -q '^TAGWR_APP:BOOL=ON$' "$build/CMakeCache.txt"; then
  cmake -S "$root" -B "$build" -G Ninja $(tagwr_cmake_launcher) -DCMAKE_BUILD_TYPE=Release \
    -DTAGWR_APP=ON >"$build/configure-package.log" 2>&1 || {
    cat "$build/configure-package.log" >&2; exit 1; }
fi
cmake --build "$build" -j "$(nproc)" >"$build/build-package.log" 2>&1 || {
  cat "$build/build-package.log" >&2; exit 1; }

out="$build/package"
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out") >"$build/cpack.log" 2>&1 || {
  cat "$build/cpack.log" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$out/tagwright_${version}_amd64.deb"
[ -f "$deb" ] || { echo "check_package: no $deb" >&2; ls "$out" >&2; exit 1; }

fail() { echo "check_package: $*" >&2; exit 1; }

# Files and links, not folders: a file too many is as wrong as one missing.
expected=(
  ./usr/bin/tagwrcmd
  ./usr/bin/tagwright
  ./usr/libexec/tagwright/Messaging
  ./usr/share/applications/tagwright.desktop
  ./usr/share/bash-completion/completions/tagwrcmd
  ./usr/share/icons/hicolor/scalable/apps/tagwright.svg
  ./usr/share/man/man1/tagwrcmd.1
  ./usr/share/metainfo/org.tagwright.Tagwright.metainfo.xml
  ./usr/share/tagwright/NEWS.md
  ./usr/share/tagwright/README.md
  ./usr/share/tagwright/help/index.html
)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/tagwright.png")
done
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$actual" != "$wanted" ]; then
  echo "check_package: the package's files differ from the expected list (< expected, > packaged):" >&2
  diff <(echo "$wanted") <(echo "$actual") >&2 || true
  exit 1
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tagwright ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
[ "$(field Section)" = sound ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
for needed in libc6 libqt6widgets6 libqt6multimedia6 gstreamer1.0-plugins-good; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch"
unset LD_LIBRARY_PATH
tool=$("$scratch/usr/bin/tagwrcmd" -ver) || fail "tagwrcmd -ver failed"
[[ "$tool" == *"Tagwright version: $version"* ]] || fail "tagwrcmd -ver printed: $tool"
app=$(QT_QPA_PLATFORM=offscreen "$scratch/usr/bin/tagwright" --version) ||
  fail "tagwright --version failed"
[ "$app" = "Tagwright $version" ] || fail "tagwright --version printed: $app"
# The crash reporter and the resources find their files from the program's
# own folder.
[ -x "$scratch/usr/bin/../libexec/tagwright/Messaging" ] || fail "Messaging is not in libexec/tagwright/"
[ -s "$scratch/usr/bin/../share/tagwright/help/index.html" ] || fail "no help page in share/tagwright/"
# Software centres show the newest release of the metadata as the version.
grep -q "<release version=\"$version\"" "$scratch/usr/share/metainfo/org.tagwright.Tagwright.metainfo.xml" ||
  fail "the AppStream metadata names no release $version"
echo "check_package: $(basename "$deb") holds ${#expected[@]} files; tagwrcmd and tagwright run from it"
