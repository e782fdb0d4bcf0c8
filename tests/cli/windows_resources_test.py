#!/usr/bin/env python3
"""A Windows program carries the resources that CMake gives it: a version
resource and a manifest naming the project's version, the manifest's
settings (UTF-8 code page, per-monitor DPI awareness v2, Windows 10 and
later, no elevation), where asked the icon in every size, and no link time.
Reads the resources with wrestool (icoutils).
Usage: windows_resources_test.py WRESTOOL VERSION PROGRAM [--icon]"""
import os
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def resource(wrestool, program, kind):
    """The raw bytes of the program's one resource of that type; None, and
    a failure, where it has none or several."""
    listed = subprocess.run([wrestool, "--list", f"--type={kind}", program], capture_output=True, text=True).stdout
    check(listed.count("\n") == 1, f"{program}: not one resource of type {kind}: {listed!r}")
    if listed.count("\n") != 1:
        return None
    return subprocess.run([wrestool, "--extract", "--raw", f"--type={kind}", program], capture_output=True,
                          check=True).stdout


def version_nodes(data, offset=0):
    """(key, value bytes, children) of the version resource's tree at offset."""
    length, value_length, text = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = offset + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6:key_end].decode("utf-16-le")
    position = (key_end + 2 + 3) & ~3
    size = value_length * 2 if text else value_length
    value = data[position:position + size]
    position = (position + size + 3) & ~3
    children = []
    while position < end:
        child = version_nodes(data, position)
        children.append(child)
        position = (position + child[3] + 3) & ~3
    return key, value, children, length


def strings_of(node):
    """Every VALUE of the StringFileInfo tables, by name."""
    key, value, children, _ = node
    found = {}
    if not children and value:
        found[key] = value.decode("utf-16-le").rstrip("\0")
    for child in children:
        found.update(strings_of(child))
    return found


def check_version(wrestool, program, version):
    numbers = [int(n) for n in version.split(".")] + [0]
    data = resource(wrestool, program, 16)
    if data is None:
        return
    root = version_nodes(data)
    check(root[0] == "VS_VERSION_INFO", f"{program}: the version resource is {root[0]!r}")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", root[1])
    check(signature == 0xFEEF04BD, f"{program}: no fixed file information")
    for name, high, low in (("file", file_ms, file_ls), ("product", product_ms, product_ls)):
        found = [high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF]
        check(found == numbers, f"{program}: the {name} version is {found}, the project's {numbers}")
    information = next((child for child in root[2] if child[0] == "StringFileInfo"), None)
    strings = strings_of(information) if information else {}
    for name in ("FileVersion", "ProductVersion"):
        check(strings.get(name) == version, f"{program}: {name} is {strings.get(name)!r}, the project's {version!r}")
    check(strings.get("OriginalFilename") == os.path.basename(program),
          f"{program}: OriginalFilename is {strings.get('OriginalFilename')!r}")
    check(strings.get("LegalCopyright", "").startswith("Copyright (c) "),
          f"{program}: LegalCopyright is {strings.get('LegalCopyright')!r}")
    for name in ("CompanyName", "FileDescription", "ProductName"):
        check(strings.get(name), f"{program}: no {name}")


def check_manifest(wrestool, program, version):
    data = resource(wrestool, program, 24)
    if data is None:
        return
    manifest = ElementTree.fromstring(data)
    values = {element.tag.split("}")[1]: (element.text or "").strip() for element in manifest.iter()}
    identity = next(element for element in manifest.iter() if element.tag.endswith("}assemblyIdentity"))
    check(identity.get("version") == version + ".0", f"{program}: the manifest's version is {identity.get('version')}")
    check(values.get("activeCodePage") == "UTF-8", f"{program}: the code page is {values.get('activeCodePage')!r}")
    check(values.get("dpiAwareness") == "PerMonitorV2", f"{program}: DPI awareness is {values.get('dpiAwareness')!r}")
    systems = [element.get("Id") for element in manifest.iter() if element.tag.endswith("}supportedOS")]
    check(systems == [WINDOWS_10], f"{program}: the supported systems are {systems}")
    levels = [element.get("level") for element in manifest.iter() if element.tag.endswith("}requestedExecutionLevel")]
    check(levels == ["asInvoker"], f"{program}: the execution level is {levels}")


def check_icon(wrestool, program):
    group = resource(wrestool, program, 14)
    if group is None:
        return
    _, kind, count = struct.unpack_from("<HHH", group)
    check(kind == 1, f"{program}: the icon group is of type {kind}")
    sizes = sorted(group[6 + 14 * i] or 256 for i in range(count))
    check(sizes == ICON_SIZES, f"{program}: the icon's sizes are {sizes}")


def check_no_link_time(program):
    with open(program, "rb") as binary:
        header = binary.read(4096)
    pe = struct.unpack_from("<I", header, 0x3C)[0]
    check(header[pe:pe + 4] == b"PE\0\0", f"{program}: no PE header")
    stamp = struct.unpack_from("<I", header, pe + 8)[0]
    check(stamp == 0, f"{program}: the link time {stamp} is written in, which no two builds share")


def main():
    wrestool, version, program = sys.argv[1:4]
    check_version(wrestool, program, version)
    check_manifest(wrestool, program, version)
    if "--icon" in sys.argv[4:]:
        check_icon(wrestool, program)
    check_no_link_time(program)
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


main()
