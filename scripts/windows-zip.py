#!/usr/bin/env python3
"""Packs the Windows programs of a cross build into
OUTPUT_DIR/pairstat-VERSION-windows-x86_64.zip, one folder pairstat-VERSION
that runs wherever it is unpacked, with nothing installed: the window and
the report tool, the Qt DLLs and plugins they load and no others, Qt's
Russian translations, the example sample as data.txt, README.txt and the
licences. Prints the zip's path.

BUILD is a build folder configured with cmake/x86_64-w64-mingw32.cmake and
-DPAIRSTAT_GUI=ON against the Qt of scripts/mingw-qt.sh, and built.
VERSION is the Debian package's upstream version (scripts/debian-version.sh):
the release's, or a snapshot's with its date, count and commit.

The same commit packs the same bytes: the entries sorted, every date the
commit's (or SOURCE_DATE_EPOCH), no extra fields; the programs stripped with
no time written in, as the linker leaves them (CMakeLists.txt).
Usage: scripts/windows-zip.py BUILD OUTPUT_DIR"""
import datetime
import os
import re
import subprocess
import sys
import tempfile
import zipfile

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# What the window and the report tool load, beside the Qt DLLs: the
# window's platform and style, the platform that the tool's pictures are
# drawn on (Wine's trace of loaded DLLs shows them; tests/dist checks it).
# Qt finds them in these folders beside the program, and its translations
# in translations/, as nothing says where Qt is installed.
QT_LIBRARIES = ["Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll"]
QT_PLUGINS = ["platforms/qwindows.dll", "platforms/qminimal.dll"]
QT_PLUGIN_FOLDERS = ["styles"]
TRANSLATIONS = "/usr/share/qt6/translations"
# Where Debian keeps the licences of what the programs and DLLs hold. Qt's
# is that of the host tools' package, whose version scripts/mingw-qt.sh
# builds, and whose name is the same in every Debian release (its
# libraries' packages got a t64 suffix in Debian 13).
DEBIAN_LICENSES = {
    "Qt/LGPL-3.txt": "/usr/share/common-licenses/LGPL-3",
    "Qt/GPL-3.txt": "/usr/share/common-licenses/GPL-3",
    "Qt/copyright.txt": "/usr/share/doc/qt6-base-dev-tools/copyright",
    "Qt-translations.txt": "/usr/share/doc/qt6-translations-l10n/copyright",
    "MinGW-w64-runtime.txt": "/usr/share/doc/mingw-w64-x86-64-dev/copyright",
    "GCC-runtime.txt": "/usr/share/doc/gcc-mingw-w64-base/copyright",
    "libxlsxwriter.txt": "/usr/share/doc/libxlsxwriter-dev/copyright",
    "zlib.txt": "/usr/share/doc/libz-mingw-w64-dev/copyright",
}
# How the Qt DLLs were built, shipped beside the note on Qt's source.
QT_RECIPE = ["scripts/mingw-qt.sh", "scripts/debian-source.sh", "cmake/x86_64-w64-mingw32.cmake"]


def fail(message):
    sys.exit(f"windows-zip: {message}")


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options).stdout


def cache_entries(build):
    entries = {}
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            match = re.match(r"([^#/][^:]*):[A-Z]+=(.*)$", line.rstrip("\n"))
            if match:
                entries[match.group(1)] = match.group(2)
    return entries


def package_version(package):
    return run("dpkg-query", "-W", "-f=${Version}", package)


def qt_source_note(qt_version, recipe_commit, translations_version):
    return f"""The Qt DLLs and plugins beside pairstat.exe are Qt {qt_version.split('+')[0]} (qtbase), under the
GNU Lesser General Public License version 3 (LGPL-3.txt, which adds to
GPL-3.txt); copyright.txt lists the holders and the licences of the code
that Qt carries (zlib, libpng, HarfBuzz, PCRE2 and others).

Source: Debian's source package qt6-base, version {qt_version}, from any
Debian mirror or Debian's snapshot archive:
    apt-get source qt6-base={qt_version}
Built without changes by pairstat's scripts/mingw-qt.sh (in build-recipe/,
with the files it uses), as of pairstat's commit
{recipe_commit}.

You may replace these DLLs with your own build of Qt {qt_version.split('+')[0]}: pairstat.exe
loads whatever Qt6Core.dll, Qt6Gui.dll and Qt6Widgets.dll are beside it.

The translations in translations/ are Debian's qt6-translations-l10n,
version {translations_version} (Qt-translations.txt in the folder above).
"""


def readme(version):
    with open(os.path.join(TOP, "dist/windows/README.txt"), encoding="utf-8") as template:
        text = template.read().replace("@VERSION@", version)
    # Notepad of any Windows 10 reads it so: a byte order mark, CR LF.
    return "\ufeff".encode("utf-8") + text.replace("\n", "\r\n").encode("utf-8")


def read(path):
    with open(path, "rb") as content:
        return content.read()


def stripped(strip, path, scratch):
    """The program or DLL without its symbols and debugging sections. strip
    writes the time into the PE header but for SOURCE_DATE_EPOCH: 0, the
    linker's none."""
    output = os.path.join(scratch, os.path.basename(path))
    subprocess.run([strip, "-o", output, path], check=True, env=dict(os.environ, SOURCE_DATE_EPOCH="0"))
    return read(output)


def zip_time(epoch):
    moment = datetime.datetime.fromtimestamp(max(epoch, 315532800), datetime.timezone.utc)
    return moment.timetuple()[:6]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: windows-zip.py BUILD OUTPUT_DIR")
    build, output_dir = (os.path.abspath(argument) for argument in sys.argv[1:])
    cache = cache_entries(build)
    if cache.get("PAIRSTAT_GUI") != "ON" or not os.path.exists(os.path.join(build, "app/pairstat.exe")):
        fail(f"{build} is no Windows build with the window (-DPAIRSTAT_GUI=ON)")
    source = cache["pairstat_SOURCE_DIR"]
    # The Qt prefix: .../PREFIX/lib/cmake/Qt6, named by scripts/mingw-qt.sh.
    qt = os.path.dirname(os.path.dirname(os.path.dirname(cache["Qt6_DIR"])))
    match = re.match(r"qt6-base-([^_]+)_", os.path.basename(qt))
    if not match:
        fail(f"{qt} is no Qt prefix of scripts/mingw-qt.sh")
    qt_version = match.group(1)

    debian_version, commit = run(os.path.join(source, "scripts/debian-version.sh"), source).split()
    version = debian_version.rsplit("-", 1)[0]
    project_version = cache["CMAKE_PROJECT_VERSION"]
    if version != project_version and not version.startswith(project_version + "+git"):
        fail(f"the Debian version {debian_version} is not of the project's {project_version}")
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH") or run("git", "-C", source, "log", "-1", "--format=%ct").strip())

    folder = f"pairstat-{version}"
    files = {}
    with tempfile.TemporaryDirectory() as scratch:
        for binary in ("app/pairstat.exe", "cli/pairstat-report.exe", "cli/pairstat-chart-picture.dll"):
            files[os.path.basename(binary)] = stripped(cache["CMAKE_STRIP"], os.path.join(build, binary), scratch)
    for library in QT_LIBRARIES:
        files[library] = read(os.path.join(qt, "bin", library))
    plugins = list(QT_PLUGINS)
    for plugin_folder in QT_PLUGIN_FOLDERS:
        plugins += sorted(f"{plugin_folder}/{name}" for name in os.listdir(os.path.join(qt, "plugins", plugin_folder)))
    for plugin in plugins:
        files[plugin] = read(os.path.join(qt, "plugins", plugin))
    # The window loads qtbase's translation alone, which names no other.
    files["translations/qtbase_ru.qm"] = read(os.path.join(TRANSLATIONS, "qtbase_ru.qm"))
    # The example, and a copy with decimal commas for Windows set to
    # Russian (or German ...), where the program reads numbers so.
    files["data.txt"] = read(os.path.join(source, "examples/data.txt"))
    files["data-comma.txt"] = files["data.txt"].replace(b".", b",")
    files["README.txt"] = readme(version)
    files["licenses/pairstat.txt"] = read(os.path.join(source, "LICENSE"))
    for name, path in DEBIAN_LICENSES.items():
        files[f"licenses/{name}"] = read(path)
    files["licenses/Qt/SOURCE.txt"] = qt_source_note(
        qt_version, commit, package_version("qt6-translations-l10n")).replace("\n", "\r\n").encode("utf-8")
    for recipe in QT_RECIPE:
        files[f"licenses/Qt/build-recipe/{recipe}"] = read(os.path.join(source, recipe))

    os.makedirs(output_dir, exist_ok=True)
    path = os.path.join(output_dir, f"pairstat-{version}-windows-x86_64.zip")
    written = path + ".part"
    with zipfile.ZipFile(written, "w") as archive:
        for name in sorted(files):
            entry = zipfile.ZipInfo(f"{folder}/{name}", date_time=zip_time(epoch))
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 0  # MS-DOS: no Unix modes in the external attributes
            archive.writestr(entry, files[name], compresslevel=9)
    os.replace(written, path)
    print(path)


main()
