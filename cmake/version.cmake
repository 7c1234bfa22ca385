# The program's version comes from the root project(VERSION): core/Version.h
# is made from it in the build tree, together with the versions of the
# libraries the About window lists.

# Three numbers (major.minor.patch); the patch number is the revision the
# update check sends.
if(NOT PROJECT_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "project(VERSION) needs three numbers, got '${PROJECT_VERSION}'")
endif()

function(mosarq_library_version var module)
  execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --modversion ${module}
    OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REGEX REPLACE "-debian$" "" version "${version}")
  if(version STREQUAL "")
    set(version "not found")
  endif()
  set(${var} "${version}" PARENT_SCOPE)
endfunction()
mosarq_library_version(MOSARQ_POPPLER_VERSION poppler-qt6)
mosarq_library_version(MOSARQ_SANE_VERSION sane-backends)
mosarq_library_version(MOSARQ_DXFLIB_VERSION dxflib)
mosarq_library_version(MOSARQ_LIBWMF_VERSION libwmf)
# libemf2svg ships no pkg-config file: its version is the one of the shared
# library the link finds.
find_library(MOSARQ_EMF2SVG_FILE NAMES emf2svg)
set(MOSARQ_EMF2SVG_VERSION "not found")
if(MOSARQ_EMF2SVG_FILE)
  file(REAL_PATH "${MOSARQ_EMF2SVG_FILE}" emf2svg_real)
  if(emf2svg_real MATCHES "\\.so\\.([0-9.]+)$")
    set(MOSARQ_EMF2SVG_VERSION "${CMAKE_MATCH_1}")
  endif()
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${CMAKE_BINARY_DIR}/generated/core/Version.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
