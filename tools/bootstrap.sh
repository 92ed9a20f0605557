# Shared set-up for ./tagwr and ./test: installs the Debian packages a step
# needs when they are missing. Sourced, not run.

# Prints the packages of "$@" that dpkg does not report as installed.
tagwr_missing_packages() {
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$pkg"
    fi
  done
}

# Installs every package of "$@" that is missing, as root or through sudo.
tagwr_require_packages() {
  local missing
  missing=$(tagwr_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "tagwright: this set-up needs a Debian system (dpkg and apt-get); install by hand: $missing" >&2
    return 1
  fi
  local run=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      run=(sudo)
    else
      echo "tagwright: missing packages: $(echo $missing)" >&2
      echo "tagwright: run as root or install sudo, or install them yourself with apt-get." >&2
      return 1
    fi
  fi
  echo "tagwright: installing $(echo $missing)" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${run[@]}" apt-get update -qq >&2 || return 1
  # shellcheck disable=SC2086
  "${run[@]}" apt-get install -y -qq --no-install-recommends $missing >&2 || return 1
}

TAGWR_BUILD_PACKAGES=(cmake ninja-build g++ make pkg-config ccache)
# The desktop application: Qt 6 with multimedia; without the GStreamer
# plugins a media player crashes on loading an MP3. Qt's SVG module renders
# the application icon into its PNG sizes at build time. DejaVu gives
# offscreen windows a font.
TAGWR_APP_PACKAGES=(qt6-base-dev qt6-multimedia-dev qt6-svg-dev gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good fonts-dejavu-core)

# Making and checking the Debian package: dpkg-shlibdeps (dpkg-dev) finds
# the libraries the programs need, and it asks `file` what a file is.
TAGWR_PACKAGE_PACKAGES=(dpkg-dev file)

# A compiler cache, when one is installed, makes rebuilds in other trees and
# after a clean clone cheap. Absent, nothing changes.
tagwr_cmake_launcher() {
  if command -v ccache >/dev/null 2>&1; then
    printf '%s\n' -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
  fi
}
