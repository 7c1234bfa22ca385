# Opening files: the image codec layer, the readers and their dialogs.
target_sources(mosarqlib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ImageCodec.cpp
)
