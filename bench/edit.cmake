# Picture edits against ImageMagick, and the edit dialogs' preview speed.
add_executable(edit_ops ${CMAKE_CURRENT_LIST_DIR}/edit_ops.cpp)
target_link_libraries(edit_ops PRIVATE mosarq_edit)
