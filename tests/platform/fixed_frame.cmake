# The Motif hints of a fixed-size window, without a display.

if(MANOVO2_WITH_QT)
  add_executable(x11_fixed_frame_test ${CMAKE_CURRENT_LIST_DIR}/x11_fixed_frame_test.cpp)
  target_link_libraries(x11_fixed_frame_test PRIVATE manovo2_x11_fixed_frame GTest::gtest GTest::gtest_main)
  gtest_discover_tests(x11_fixed_frame_test)
endif()
