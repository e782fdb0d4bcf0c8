#!/usr/bin/env bash
# Installs the Debian packages that pairstat needs for one purpose:
#   scripts/setup.sh          building and running the program
#   scripts/setup.sh test     the above and everything the tests use (the
#                             tools of scripts/mingw-qt.sh among it)
#   scripts/setup.sh bench    the above and the benchmarks' peers
#   scripts/setup.sh windows-gui  building and the tools of scripts/mingw-qt.sh
# Idempotent: installs nothing when everything is present. As root it runs
# apt-get itself, as another user through sudo; without sudo it names the
# packages to install and fails.
set -euo pipefail
purpose=${1:-build}

build=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libgl-dev libxcb1-dev librsvg2-bin
  qt6-translations-l10n fonts-dejavu-core
  # pairstat-report's workbooks (-o OUT.xlsx).
  libxlsxwriter-dev
)
# Where long double is not the x87 type, the core computes on MPFR.
case $(dpkg --print-architecture) in
  amd64 | i386) ;;
  *) build+=(libmpfr-dev) ;;
esac
test=(
  clang libclang-rt-dev
  libgtest-dev libmpfr-dev
  xvfb x11-utils xdotool xclip imagemagick openbox twm locales
  qt6-gtk-platformtheme weston qt6-wayland at-spi2-core dbus python3-pyatspi
  man-db dpkg-dev file lintian appstream appstream-util desktop-file-utils ninja-build
  # Gnumeric's ssconvert reads the table's workbooks back, headless.
  gnumeric unzip
  # The Debian source package, built from a git archive by debhelper.
  git debhelper
  # The core's tests cross-built for arm64 and run under qemu, with the
  # arm64 libraries from the arm64 archive beside the host's.
  g++-aarch64-linux-gnu qemu-user libgtest-dev:arm64 libmpfr-dev:arm64 libxlsxwriter-dev:arm64
  # The core's tests cross-built for 64-bit Windows and run under Wine, with
  # GMP, MPFR (apt-get source needs dpkg-dev, GMP's build m4), libxlsxwriter
  # (on MinGW-w64's zlib) and GoogleTest built for it (scripts/mingw-deps.sh).
  # The names are Debian 12's and 13's.
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 m4 googletest libz-mingw-w64-dev
  # The Windows programs' icon (icotool) and the test of their resources (wrestool).
  icoutils
  # The window under Wine: Wine's own Tahoma, the font of every Windows
  # that the window's text is set in there.
  fonts-wine
)
# Qt for Windows (scripts/mingw-qt.sh): Debian's source fetched by apt-get
# source and unpacked by dpkg-source, built by CMake and Ninja against the
# host's Qt tools of the build list; perl runs Qt 6.4's syncqt.pl. The test
# command builds the window for Windows on it. The window's icon for
# Windows: icotool.
windows_gui=(dpkg-dev xz-utils perl ninja-build icoutils)
# R is the table benchmark's peer, beside Python 3's standard library.
bench=(libbenchmark-dev qt6-charts-dev libqt6opengl6-dev libqcustomplot-dev libxcb1-dev hyperfine r-base-core)

case $purpose in
  build) packages=("${build[@]}") ;;
  test) packages=("${build[@]}" "${test[@]}" "${windows_gui[@]}") ;;
  bench) packages=("${build[@]}" "${test[@]}" "${windows_gui[@]}" "${bench[@]}") ;;
  windows-gui) packages=("${build[@]}" "${windows_gui[@]}") ;;
  *) echo "usage: $0 [build|test|bench|windows-gui]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "pairstat needs these Debian packages; ask an administrator to install them:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
if [[ " ${missing[*]}" == *":arm64"* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${as_root[@]}" dpkg --add-architecture arm64
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
