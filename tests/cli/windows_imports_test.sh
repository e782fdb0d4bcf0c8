#!/bin/sh
# The Windows programs import only DLLs that every Windows has: the C++,
# GCC and thread run-times are linked in, so that a program runs from any
# folder, a zip or a USB stick, without DLLs beside it.
# Usage: windows_imports_test.sh OBJDUMP PROGRAM...
set -eu
objdump=$1
shift
status=0
for program in "$@"; do
  imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'a-z' 'A-Z' | sort -u)
  [ -n "$imports" ] || { echo "$program: no imports found" >&2; status=1; }
  for dll in $imports; do
    case $dll in
      KERNEL32.DLL | MSVCRT.DLL | SHELL32.DLL | USER32.DLL | ADVAPI32.DLL | API-MS-WIN-*) ;;
      *) echo "$program imports $dll, which Windows does not ship" >&2; status=1 ;;
    esac
  done
done
exit $status
