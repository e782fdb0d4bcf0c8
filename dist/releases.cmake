# Reads the releases from CHANGELOG.md, whose headings read
# "## VERSION - YYYY-MM-DD" over "- " items, and sets
#   PAIRSTAT_RELEASES          the metainfo's <release> elements
#   PAIRSTAT_DEBIAN_CHANGELOG  the same releases as a Debian changelog,
#                              signed by PAIRSTAT_PACKAGE_MAINTAINER
# Configuring fails when the project's version has no heading.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)

# "Tue, 22 Dec 2026 00:00:SS +0000" for the date YYYY-MM-DD (Zeller's
# congruence gives the day of the week). The headings give no time of day;
# the seconds count the older releases, so that releases of one day stand
# in order, as Debian asks.
function(pairstat_rfc2822_date year month day seconds out)
  set(m ${month})
  set(y ${year})
  if(m LESS 3)
    math(EXPR m "${m} + 12")
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${day} + (13 * (${m} + 1)) / 5 + ${y} % 100 + (${y} % 100) / 4 + (${y} / 100) / 4 + 5 * (${y} / 100)) % 7")
  set(weekdays Sat Sun Mon Tue Wed Thu Fri)
  list(GET weekdays ${weekday} weekday_name)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR month_index "${month} - 1")
  list(GET months ${month_index} month_name)
  math(EXPR day "${day}")
  string(LENGTH ${seconds} digits)
  if(digits EQUAL 1)
    set(seconds 0${seconds})
  endif()
  set(${out} "${weekday_name}, ${day} ${month_name} ${year} 00:00:${seconds} +0000" PARENT_SCOPE)
endfunction()

file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md changelog_lines)
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md headings REGEX "^## ")
list(LENGTH headings older_releases)
set(PAIRSTAT_RELEASES "")
set(PAIRSTAT_DEBIAN_CHANGELOG "")
set(trailer "")
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^## ")
    if(NOT line MATCHES "^## ([0-9.]+) - (([0-9]+)-([0-9]+)-([0-9]+))$")
      message(FATAL_ERROR "CHANGELOG.md: a release heading reads \"## VERSION - YYYY-MM-DD\", not \"${line}\"")
    endif()
    set(version ${CMAKE_MATCH_1})
    string(APPEND PAIRSTAT_RELEASES "    <release version=\"${version}\" date=\"${CMAKE_MATCH_2}\"/>\n")
    math(EXPR older_releases "${older_releases} - 1")
    pairstat_rfc2822_date(${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5} ${older_releases} date)
    string(APPEND PAIRSTAT_DEBIAN_CHANGELOG "${trailer}${PROJECT_NAME} (${version}) unstable; urgency=medium\n\n")
    set(trailer "\n -- ${PAIRSTAT_PACKAGE_MAINTAINER}  ${date}\n\n")
  elseif(NOT PAIRSTAT_RELEASES STREQUAL "" AND line MATCHES "^- (.*)")
    string(APPEND PAIRSTAT_DEBIAN_CHANGELOG "  * ${CMAKE_MATCH_1}\n")
  elseif(NOT PAIRSTAT_RELEASES STREQUAL "" AND line MATCHES "^  (.*)")
    string(APPEND PAIRSTAT_DEBIAN_CHANGELOG "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
string(APPEND PAIRSTAT_DEBIAN_CHANGELOG "${trailer}")
if(NOT PAIRSTAT_RELEASES MATCHES "version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "CHANGELOG.md has no heading for version ${PROJECT_VERSION}")
endif()
