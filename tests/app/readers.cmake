mosarq_gtest(test_imagecodec ${CMAKE_CURRENT_LIST_DIR}/test_imagecodec.cpp)
mosarq_gtest(test_picturereader ${CMAKE_CURRENT_LIST_DIR}/test_picturereader.cpp)
