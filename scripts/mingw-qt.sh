#!/usr/bin/env bash
# Builds Qt for 64-bit Windows with MinGW-w64, for pairstat's window:
# qtbase from Debian's own source package of the host's Qt version,
# cross-built against the host's Qt tools (moc, rcc, uic), as the DLLs and
# plugins that a folder holding the program carries. Only what the program
# and its tests use: Core, Gui, Widgets and Test, the Windows, minimal and
# offscreen platform plugins, the Windows styles, accessibility. It goes
# into a cache outside every build folder, one prefix for each Qt version,
# compiler and recipe (the configure line and the toolchain), so that a
# machine builds it once; the prefix is the last line printed:
#   qt=$(scripts/mingw-qt.sh)
#   deps=$(scripts/mingw-deps.sh)
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/x86_64-w64-mingw32.cmake \
#     -DCMAKE_PREFIX_PATH="$deps;$qt" -DQT_HOST_PATH=/usr -DPAIRSTAT_GUI=ON
# The build runs CMAKE_BUILD_PARALLEL_LEVEL jobs (the processors, unless
# set); each step's output goes to a log, shown when the step fails.
# scripts/setup.sh test (or windows-gui, for these tools alone) installs
# the tools used here.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
host=x86_64-w64-mingw32
home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
cache=${XDG_CACHE_HOME:-$home/.cache}/pairstat/mingw-qt
toolchain=$top/cmake/x86_64-w64-mingw32.cmake
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

for tool in apt-get dpkg-source perl gcc cmake ninja $host-gcc-posix $host-g++-posix; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing: run scripts/setup.sh windows-gui" >&2; exit 1; }
done
# The target's Qt must be the host tools' own version, to the patch level.
# Their CMake files are in the host's multiarch folder, which Qt's search
# under QT_HOST_PATH would not try, as the target has no such folder.
host_cmake=/usr/lib/$(gcc -dumpmachine)/cmake
if ! qt=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools 2>/dev/null) ||
   [ ! -e "$host_cmake/Qt6HostInfo/Qt6HostInfoConfig.cmake" ]; then
  echo "$0: the host's Qt tools are missing: run scripts/setup.sh windows-gui" >&2
  exit 1
fi
compiler=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
# Qt's own texts in the user's language (the message box's buttons) are the
# host's translations of qtbase, the same files on every system.
translations=$(dpkg-query -W -f='${Version}' qt6-translations-l10n 2>/dev/null) ||
  { echo "$0: Qt's translations are missing: run scripts/setup.sh windows-gui" >&2; exit 1; }

# Everything but the prefix. Shared libraries, which the program's folder
# carries beside it; like the program they hold libstdc++, libgcc and
# winpthread (the toolchain's -static), so they need no other DLL.
configure=(
  -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake"
  -DBUILD_SHARED_LIBS=ON -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  # -O1 for every file, where Qt would give Core and Gui -O3 and the rest
  # -O2: the compiler takes most of the build's time, and the window draws
  # fast enough.
  -DQT_USE_DEFAULT_CMAKE_OPTIMIZATION_FLAGS=ON
  "-DCMAKE_C_FLAGS_RELEASE=-O1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG"
  -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON -DFEATURE_accessibility=ON
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_androiddeployqt=OFF
  # As configure's -no-opengl: with the feature alone turned off, dynamic
  # OpenGL would stay on.
  -DINPUT_opengl=no
  # The tarball leaves out wintab.h, which tablet events need.
  -DFEATURE_tabletevent=OFF
  # Windows draws the text (GDI, DirectWrite) and HarfBuzz shapes it; the
  # DirectWrite engine comes with the Direct2D feature, but the Direct2D
  # platform plugin (Direct2D 1.1) is not needed. FreeType (Qt's own) is
  # for the offscreen platform plugin alone, on which the tests draw, as on
  # Linux, with the fonts of a folder they name (QT_QPA_FONTDIR).
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_fontconfig=OFF -DFEATURE_direct2d1_1=OFF
  -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  # The picture formats are PNG (built in) and, for icons, ICO.
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
  # Nothing of the host: the bundled libraries, no pkg-config, no zstd.
  -DFEATURE_pkg_config=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
)
# Nothing that the window (a text box, push buttons, a context menu, a
# message box, a scroll area, the clipboard) and its tests do not use:
# no widgets on item models but those the Windows styles name, no
# graphics view, no style sheets (nor their CSS parser), no PDF, no undo
# stack, no picture formats but PNG, ICO and XPM. Some stay, as Qt needs
# them elsewhere: gestures (QApplication's event switch), XPM (the Windows
# plugin's cursors), the toolbar and menu bar (Qt's code for removed API),
# and for the Windows styles the item views (list, tree and table), the
# input dialog (with its combo box and spin box) and the tab widget.
# Tried on Qt 6.4 (Debian 12); another version builds the whole of Gui and
# Widgets until its combination is tried, as Qt's features do not combine
# freely.
case $qt in
  6.4.*) configure+=(
    -DFEATURE_imageformat_xbm=OFF -DFEATURE_imageformat_ppm=OFF -DFEATURE_movie=OFF -DFEATURE_picture=OFF
    -DFEATURE_imageio_text_loading=OFF -DFEATURE_columnview=OFF -DFEATURE_datawidgetmapper=OFF
    -DFEATURE_graphicsview=OFF -DFEATURE_style_stylesheet=OFF -DFEATURE_cssparser=OFF -DFEATURE_pdf=OFF
    -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF -DFEATURE_undogroup=OFF -DFEATURE_filesystemmodel=OFF
    -DFEATURE_proxymodel=OFF -DFEATURE_stringlistmodel=OFF -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF
    -DFEATURE_toolbox=OFF -DFEATURE_statusbar=OFF -DFEATURE_splitter=OFF -DFEATURE_sizegrip=OFF
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF
    -DFEATURE_progressbar=OFF -DFEATURE_commandlinkbutton=OFF -DFEATURE_keysequenceedit=OFF
    -DFEATURE_textbrowser=OFF -DFEATURE_syntaxhighlighter=OFF -DFEATURE_splashscreen=OFF
    -DFEATURE_formlayout=OFF -DFEATURE_scroller=OFF -DFEATURE_graphicseffect=OFF -DFEATURE_effects=OFF
    -DFEATURE_statustip=OFF -DFEATURE_whatsthis=OFF -DFEATURE_colordialog=OFF -DFEATURE_filedialog=OFF
    -DFEATURE_fontdialog=OFF -DFEATURE_progressdialog=OFF -DFEATURE_errormessage=OFF -DFEATURE_wizard=OFF
    -DFEATURE_systemtrayicon=OFF -DFEATURE_sessionmanager=OFF -DFEATURE_raster_fp=OFF -DFEATURE_mimetype=OFF
    -DFEATURE_xmlstream=OFF -DFEATURE_sharedmemory=OFF -DFEATURE_systemsemaphore=OFF
    -DFEATURE_commandlineparser=OFF -DFEATURE_jalalicalendar=OFF -DFEATURE_hijricalendar=OFF
    -DFEATURE_islamiccivilcalendar=OFF
  ) ;;
esac
# The key holds the toolchain file's content, not its path, so that every
# checkout of the project finds the same build, and the translations'
# version.
recipe=$( { printf '%s\n' "${configure[@]}" | sed "s|$toolchain|TOOLCHAIN|"; cat "$toolchain"; echo "translations $translations"; } |
  sha256sum | cut -c1-8)
prefix=$cache/qt6-base-${qt}_gcc-${compiler}_recipe-$recipe
if [ -d "$prefix" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
# One run at a time: a second one waits, then finds the first one's prefix.
exec 9>"$cache/lock"
flock 9
if [ -d "$prefix" ]; then
  echo "$prefix"
  exit 0
fi

. "$top/scripts/debian-source.sh"
debian_source_init "$cache/apt"

# Built in a folder beside the cache and installed under stage/ (as
# DESTDIR), the prefix appears whole or not at all.
work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage=$work/stage
cd "$work"

SECONDS=0
fetch_source "qt6-base=$qt"
source=$(cd "$work"/qt6-base-*/ && pwd)
echo "fetched qt6-base $qt in $SECONDS s" >&2

SECONDS=0
TIMEFORMAT="built qt6-base $qt in %0R s (%0U s user, %0S s system)"
step configure cmake -S "$source" -B build "${configure[@]}" -DCMAKE_INSTALL_PREFIX="$prefix"
time step build cmake --build build
# strip writes the time into a PE header but for SOURCE_DATE_EPOCH's.
step install env DESTDIR="$stage" SOURCE_DATE_EPOCH=0 cmake --install build --strip
mkdir "$stage$prefix/translations"
cp /usr/share/qt6/translations/qtbase_*.qm "$stage$prefix/translations/"
mv "$stage$prefix" "$prefix"
echo "$prefix"
