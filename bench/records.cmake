# files.txt with 10,000 records: lookup on opening a file, rewrite on closing.
add_executable(bench_records ${CMAKE_CURRENT_LIST_DIR}/records_store.cpp)
target_link_libraries(bench_records PRIVATE benchmark::benchmark mosarq_records)
set_target_properties(bench_records PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
