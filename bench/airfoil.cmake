add_executable(bench_airfoil ${CMAKE_CURRENT_LIST_DIR}/airfoil_bench.cpp)
target_link_libraries(bench_airfoil PRIVATE benchmark::benchmark mosarq_app mosarq_cli)
# The airfoil window: loading with the preview, filtering a large folder.
add_executable(bench_airfoil_window ${CMAKE_CURRENT_LIST_DIR}/airfoil_window_bench.cpp)
target_link_libraries(bench_airfoil_window PRIVATE benchmark::benchmark mosarq_app)
