# Reads the releases from CHANGELOG.md, whose headings read
# "## VERSION - YYYY-MM-DD" below the one "## Unreleased" that gathers the
# changes since the last release, and sets PAIRSTAT_RELEASES, the
# metainfo's <release> elements. Configuring fails when the project's
# version has no heading.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)

file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md headings REGEX "^## ")
set(PAIRSTAT_RELEASES "")
foreach(line IN LISTS headings)
  if(line STREQUAL "## Unreleased" AND NOT PAIRSTAT_RELEASES)
    continue()
  endif()
  if(NOT line MATCHES "^## ([0-9.]+) - ([0-9]+-[0-9]+-[0-9]+)$")
    message(FATAL_ERROR "CHANGELOG.md: a release heading reads \"## VERSION - YYYY-MM-DD\", not \"${line}\"")
  endif()
  string(APPEND PAIRSTAT_RELEASES "    <release version=\"${CMAKE_MATCH_1}\" date=\"${CMAKE_MATCH_2}\"/>\n")
endforeach()
if(NOT PAIRSTAT_RELEASES MATCHES "version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "CHANGELOG.md has no heading for version ${PROJECT_VERSION}")
endif()
