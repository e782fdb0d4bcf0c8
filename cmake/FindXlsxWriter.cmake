# libxlsxwriter, as the imported target XlsxWriter::XlsxWriter. Found by
# find_path and find_library, so that a cross build takes its own
# architecture's (arm64's multiarch folder, MinGW-w64's prefix). A static
# library (the MinGW-w64 build of scripts/mingw-deps.sh, with minizip inside)
# needs zlib beside it; the shared one brings its own.
find_path(XLSXWRITER_INCLUDE_DIR xlsxwriter.h)
find_library(XLSXWRITER_LIBRARY xlsxwriter)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(XlsxWriter REQUIRED_VARS XLSXWRITER_LIBRARY XLSXWRITER_INCLUDE_DIR)

if(XlsxWriter_FOUND AND NOT TARGET XlsxWriter::XlsxWriter)
  add_library(XlsxWriter::XlsxWriter INTERFACE IMPORTED)
  target_include_directories(XlsxWriter::XlsxWriter INTERFACE ${XLSXWRITER_INCLUDE_DIR})
  target_link_libraries(XlsxWriter::XlsxWriter INTERFACE ${XLSXWRITER_LIBRARY})
  if(XLSXWRITER_LIBRARY MATCHES "\\${CMAKE_STATIC_LIBRARY_SUFFIX}$")
    # Static too, so that a Windows program needs no zlib DLL beside it.
    set(ZLIB_USE_STATIC_LIBS ON)
    find_package(ZLIB REQUIRED)
    target_link_libraries(XlsxWriter::XlsxWriter INTERFACE ZLIB::ZLIB)
  endif()
endif()
