add_executable(bench_airfoil ${CMAKE_CURRENT_LIST_DIR}/airfoil_bench.cpp)
target_link_libraries(bench_airfoil PRIVATE benchmark::benchmark mosarq_app mosarq_cli)
