# Tests of the single-instance start's backend.

add_executable(instance_folder_test ${CMAKE_CURRENT_LIST_DIR}/instance_folder_test.cpp)
target_link_libraries(instance_folder_test
  PRIVATE manovo2_instance_sockets GTest::gtest GTest::gtest_main)
gtest_discover_tests(instance_folder_test)

add_executable(home_folder_test ${CMAKE_CURRENT_LIST_DIR}/home_folder_test.cpp)
target_link_libraries(home_folder_test
  PRIVATE manovo2_home_folder manovo2_test_support GTest::gtest GTest::gtest_main)
gtest_discover_tests(home_folder_test)

add_executable(path_names_test ${CMAKE_CURRENT_LIST_DIR}/path_names_test.cpp)
target_link_libraries(path_names_test
  PRIVATE manovo2_home_folder manovo2_test_support GTest::gtest GTest::gtest_main)
gtest_discover_tests(path_names_test)

if(MANOVO2_WITH_QT)
  # A copy of the program without any window: the real backend, with handlers
  # that only write down what they were asked to do.
  add_executable(instance_probe ${CMAKE_CURRENT_LIST_DIR}/instance_probe.cpp)
  target_link_libraries(instance_probe PRIVATE manovo2_instance)

  add_executable(instance_test
    ${CMAKE_CURRENT_LIST_DIR}/instance_backend_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/instance_start_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/instance_test_main.cpp
  )
  target_link_libraries(instance_test
    PRIVATE manovo2_instance GTest::gtest)
  target_compile_definitions(instance_test
    PRIVATE INSTANCE_PROBE_PATH="$<TARGET_FILE:instance_probe>")
  add_dependencies(instance_test instance_probe)
  # The real-process tests wait generously for slow (sanitizer) builds.
  gtest_discover_tests(instance_test PROPERTIES TIMEOUT 300)
endif()
