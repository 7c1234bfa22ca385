add_executable(bench_output_tiling ${CMAKE_CURRENT_LIST_DIR}/output_tiling.cpp)
target_link_libraries(bench_output_tiling PRIVATE benchmark::benchmark mosarq_app mosarq_cli)
set_target_properties(bench_output_tiling PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
