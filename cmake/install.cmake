# Installing Mosarq like any desktop program: the executables (installed by
# their own folders), the tips, the manual, icons in the hicolor sizes, the
# desktop entry, the shared-mime-info types and the AppStream metadata.
#
# The tips and the manual are also copied beside the executables in the
# build tree, where the program looks for them first.
include(GNUInstallDirs)

set(MOSARQ_APP_ID io.github.mosarq.Mosarq)
set(MOSARQ_RESOURCES ${CMAKE_SOURCE_DIR}/resources)
set(MOSARQ_DATA_DIR ${CMAKE_INSTALL_DATADIR}/mosarq)
file(GLOB_RECURSE MOSARQ_MANUAL_FILES CONFIGURE_DEPENDS ${MOSARQ_RESOURCES}/manual/*)

# Data beside the executables in the build tree.
set(staged ${CMAKE_BINARY_DIR}/bin/tips.txt)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/tips.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${MOSARQ_RESOURCES}/tips.txt ${CMAKE_BINARY_DIR}/bin/tips.txt
  DEPENDS ${MOSARQ_RESOURCES}/tips.txt VERBATIM)
foreach(file ${MOSARQ_MANUAL_FILES})
  file(RELATIVE_PATH rel ${MOSARQ_RESOURCES} ${file})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/${rel}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${CMAKE_BINARY_DIR}/bin/${rel}
    DEPENDS ${file} VERBATIM)
  list(APPEND staged ${CMAKE_BINARY_DIR}/bin/${rel})
endforeach()

# Icons: the scalable drawing and PNGs rendered from it for each hicolor size.
set(MOSARQ_ICON_SIZES 16 22 24 32 48 64 128 256)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  foreach(size ${MOSARQ_ICON_SIZES})
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/mosarq.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${MOSARQ_RESOURCES}/icons/mosarq.svg
      DEPENDS ${MOSARQ_RESOURCES}/icons/mosarq.svg VERBATIM)
    list(APPEND staged ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: only the scalable icon is installed")
endif()

# Manual pages of the command-line tools, from their --help, when help2man is there.
find_program(HELP2MAN help2man)
set(MOSARQ_mosarq-tile_NAME "print a picture at true size, tiled over pages")
set(MOSARQ_mosarq-airfoil_NAME "generate and convert airfoil sections")
if(HELP2MAN)
  foreach(tool mosarq-tile mosarq-airfoil)
    if(TARGET ${tool})
      set(page ${CMAKE_BINARY_DIR}/man/${tool}.1)
      add_custom_command(OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                ${HELP2MAN} --no-info --section=1 --version-string=${PROJECT_VERSION}
                --name=${MOSARQ_${tool}_NAME} --output=${page} $<TARGET_FILE:${tool}>
        DEPENDS ${tool} VERBATIM)
      list(APPEND staged ${page})
      install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
  endforeach()
endif()

add_custom_target(mosarq_data ALL DEPENDS ${staged})

install(FILES ${MOSARQ_RESOURCES}/tips.txt DESTINATION ${MOSARQ_DATA_DIR})
install(DIRECTORY ${MOSARQ_RESOURCES}/manual DESTINATION ${MOSARQ_DATA_DIR})
install(FILES ${MOSARQ_RESOURCES}/icons/mosarq.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${MOSARQ_RESOURCES}/desktop/${MOSARQ_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The release in the metadata is the project's version.
configure_file(${MOSARQ_RESOURCES}/desktop/${MOSARQ_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/desktop/${MOSARQ_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${MOSARQ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MOSARQ_RESOURCES}/desktop/mosarq-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME mosarq.xml)

# The desktop's caches, when installing into the system's own prefix and the
# tools are there; a packager's DESTDIR install leaves that to the package.
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    set(data "${CMAKE_INSTALL_PREFIX}/share")
    find_program(update_mime update-mime-database)
    find_program(update_desktop update-desktop-database)
    find_program(update_icons gtk-update-icon-cache)
    if(update_mime)
      execute_process(COMMAND ${update_mime} "${data}/mime" RESULT_VARIABLE ignored ERROR_QUIET)
    endif()
    if(update_desktop)
      execute_process(COMMAND ${update_desktop} "${data}/applications" RESULT_VARIABLE ignored ERROR_QUIET)
    endif()
    if(update_icons)
      execute_process(COMMAND ${update_icons} -q -t "${data}/icons/hicolor" RESULT_VARIABLE ignored ERROR_QUIET)
    endif()
  endif()
]])
