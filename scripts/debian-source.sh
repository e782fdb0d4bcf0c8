# Sourced by the scripts that build Windows libraries from Debian's own
# source packages (mingw-deps.sh, mingw-qt.sh). The sources come with
# apt-get source from the mirrors of the system's apt sources, through a
# source list and apt state of the caller's own, so that the system's apt
# set-up stays as it is and neither root nor sudo is needed:
#   debian_source_init STATE_DIR    sets up the state (the source lists
#                                   fetched once a day) and the array apt_source
#   step NAME COMMAND...            runs a command with its output in $work/NAME.log
#   fetch_source PACKAGE[=VERSION] [optional]  unpacks a source package in
#       $work; optional: returns 1 where the mirror has no file of it at all
# Expects set -euo pipefail, and $work for the last two.

debian_source_init() {
  local state=$1
  apt_source=(apt-get -q -o Dir::Etc::SourceList="$state/sources.list" -o Dir::Etc::SourceParts=-
              -o Dir::State::Lists="$state/lists" -o Dir::Cache="$state/cache")
  # Root's downloads would run as the user _apt, who may not enter root's home.
  [ "$(id -u)" -ne 0 ] || apt_source+=(-o APT::Sandbox::User=root)
  mkdir -p "$state/lists/partial" "$state/cache"

  # Source entries for the suites of this Debian release (the release, its
  # updates and its security updates) on the mirrors the system uses, as
  # apt itself reads the system's sources in either format
  # (/etc/apt/sources.list, /etc/apt/sources.list.d/*.sources); read again
  # only when one of them changed since, as apt can take seconds for it.
  local system_sources=(/etc/apt/sources.list /etc/apt/sources.list.d) release sources
  if [ ! -e "$state/sources.list" ] ||
     [ -n "$(find "${system_sources[@]}" -newer "$state/sources.list" 2>/dev/null)" ]; then
    release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    sources=$(apt-get indextargets --no-release-info --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' |
      awk -v r="$release" '$1 == "deb" && $4 == "main" && ($3 == r || $3 == r "-updates" || $3 == r "-security") {
        print "deb-src", $2, $3, "main" }' | sort -u)
    [ -n "$sources" ] || { echo "$0: the system's apt sources hold no Debian '$release' main" >&2; return 1; }
    [ "$sources" = "$(cat "$state/sources.list" 2>/dev/null)" ] || rm -f "$state/fetched"
    printf '%s\n' "$sources" >"$state/sources.list"
  fi
  # The lists are fetched again when the sources change and once a day; the
  # last ones serve when the mirror cannot be reached.
  if [ -z "$(find "$state/fetched" -mmin -1440 2>/dev/null)" ]; then
    if "${apt_source[@]}" -qq update >&2; then
      touch "$state/fetched"
    elif [ -e "$state/fetched" ]; then
      echo "$0: the mirror cannot be reached: the source lists of $(date -r "$state/fetched" +%F) serve" >&2
    else
      return 1
    fi
  fi
}

# The log is shown when the command fails, and the script ends.
step() {
  local log=$work/$1.log
  shift
  if ! "$@" >"$log" 2>&1; then
    echo "$0: failed: $*" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}

# Into PACKAGE-VERSION/ (the upstream version). Where the mirror lacks the
# package's Debian part (seen for Debian 13's mpfr4), the upstream tarball,
# which apt fetched all the same, is unpacked into PACKAGE-upstream/
# instead: the program is the same, as the Debian part patches its
# documentation and packaging, and for Qt backports fixes.
fetch_source() {
  local package=${1%%=*} log=$work/fetch-${1%%=*}.log orig
  "${apt_source[@]}" source "$1" >"$log" 2>&1 && return
  # Seen for Debian 13's libxlsxwriter: the mirror has no file of it.
  if [ "${2:-}" = optional ] && grep -q "\.dsc  404" "$log" && ! ls "$work/${package}_"*.orig.tar.* >/dev/null 2>&1; then
    echo "$0: the mirror has no source of $1" >&2
    return 1
  fi
  orig=$(ls "$work/${package}_"*.orig.tar.* 2>/dev/null | head -n 1) || true
  if [ -z "$orig" ] || ! grep -q "debian\.tar\..*404" "$log"; then
    echo "$0: failed: apt-get source $1" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
  echo "$0: the mirror has no Debian part of $1: building its upstream source" >&2
  mkdir "$work/$package-upstream"
  tar -xf "$orig" -C "$work/$package-upstream" --strip-components=1
}
