# Opening files: the image codec layer, the readers and their dialogs.
pkg_check_modules(DXFLIB REQUIRED IMPORTED_TARGET GLOBAL dxflib)
pkg_check_modules(LIBWMF REQUIRED IMPORTED_TARGET GLOBAL libwmf)
find_path(EMF2SVG_INCLUDE_DIR emf2svg.h REQUIRED)
find_library(EMF2SVG_LIBRARY NAMES emf2svg REQUIRED)
target_sources(mosarqlib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ImageCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modDXF.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modBFRead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecentFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OpenFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmRasterize.cpp
)
target_include_directories(mosarqlib PRIVATE ${EMF2SVG_INCLUDE_DIR})
target_link_libraries(mosarqlib PUBLIC PkgConfig::DXFLIB PkgConfig::LIBWMF ${EMF2SVG_LIBRARY})
target_link_libraries(mosarqlib PUBLIC ${CMAKE_DL_LIBS})
