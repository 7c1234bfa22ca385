# Acquisition: a PDF page through Poppler against pdftoppm, a scan against scanimage.
add_executable(acquire_peak ${CMAKE_CURRENT_LIST_DIR}/acquire_peak.cpp)
target_link_libraries(acquire_peak PRIVATE mosarq_acquire)
