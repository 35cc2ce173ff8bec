# The folder-window closer's X11 backend against a real X server of the
# tests' own.

if(MANOVO2_WITH_QT)
  add_executable(folder_x11_test
    ${CMAKE_CURRENT_LIST_DIR}/folder_x11_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/folder_x11_test.cpp)
  target_link_libraries(folder_x11_test
    PRIVATE manovo2_folder_closer manovo2_x11_test_support GTest::gtest GTest::gtest_main)
  # Each test starts its own Xvfb; the desktop one also a window manager and
  # a file manager, which take their time in a sanitizer build.
  gtest_discover_tests(folder_x11_test PROPERTIES TIMEOUT 300)
endif()
