# Readers: opening speed and memory against the bare decoders, DXF reading and drawing.
add_executable(readers_peak ${CMAKE_CURRENT_LIST_DIR}/readers_peak.cpp)
target_link_libraries(readers_peak PRIVATE mosarq_app mosarq_cli)
add_executable(readers_dxf_bench ${CMAKE_CURRENT_LIST_DIR}/readers_dxf.cpp)
target_link_libraries(readers_dxf_bench PRIVATE benchmark::benchmark mosarq_app mosarq_cli)
