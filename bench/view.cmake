# Repaint speed of the picture display.
add_executable(view_render ${CMAKE_CURRENT_LIST_DIR}/view_render.cpp)
target_link_libraries(view_render PRIVATE benchmark::benchmark mosarq_app mosarq_cli)
