add_executable(bench_startup_minimal ${CMAKE_CURRENT_LIST_DIR}/startup_minimal.cpp)
target_link_libraries(bench_startup_minimal PRIVATE Qt6::Widgets)
target_include_directories(bench_startup_minimal PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(bench_startup_minimal PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

add_executable(bench_documents_memory ${CMAKE_CURRENT_LIST_DIR}/documents_memory.cpp)
target_link_libraries(bench_documents_memory PRIVATE mosarq_app mosarq_cli)
set_target_properties(bench_documents_memory PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
