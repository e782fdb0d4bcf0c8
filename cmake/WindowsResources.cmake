# The resources that a Windows program carries: a version resource from
# project(), the application manifest (dist/windows/program.manifest.in)
# and, where given, the program's icon, compiled by the RC compiler
# (MinGW-w64's windres).
# Usage: pairstat_windows_resources(TARGET DESCRIPTION TEXT [ICON FILE.ico])

# The holder, as LICENSE names it: "Copyright (c) YEAR HOLDER".
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE PAIRSTAT_RC_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) [0-9-]+ " "" PAIRSTAT_RC_HOLDER "${PAIRSTAT_RC_COPYRIGHT}")
if(PAIRSTAT_RC_HOLDER STREQUAL PAIRSTAT_RC_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\"")
endif()

function(pairstat_windows_resources target)
  cmake_parse_arguments(ARG "" "DESCRIPTION;ICON" "" ${ARGN})
  set(PAIRSTAT_RC_NAME ${target})
  set(PAIRSTAT_RC_FILE_NAME ${target}${CMAKE_EXECUTABLE_SUFFIX})
  set(PAIRSTAT_RC_ASSEMBLY ${PROJECT_NAME}.${target})
  set(PAIRSTAT_RC_DESCRIPTION "${ARG_DESCRIPTION}")
  # Four numbers, the last one 0.
  set(PAIRSTAT_RC_VERSION_DOTS ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(PAIRSTAT_RC_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(PAIRSTAT_RC_MANIFEST ${folder}/${target}.manifest)
  set(depends ${PAIRSTAT_RC_MANIFEST})
  if(ARG_ICON)
    set(PAIRSTAT_RC_ICON_LINE "1 ICON \"${ARG_ICON}\"")
    list(APPEND depends ${ARG_ICON})
  else()
    set(PAIRSTAT_RC_ICON_LINE "")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/dist/windows/program.manifest.in ${PAIRSTAT_RC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/dist/windows/program.rc.in ${folder}/${target}.rc @ONLY)
  # windres reads the files the script names: a change to them rebuilds it.
  set_source_files_properties(${folder}/${target}.rc PROPERTIES OBJECT_DEPENDS "${depends}")
  target_sources(${target} PRIVATE ${folder}/${target}.rc)
endfunction()
