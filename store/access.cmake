# Opening, checking and closing the account files; index repair.
add_library(store_access STATIC
  account_files.cpp
  index_repair.cpp
)
target_link_libraries(store_access PUBLIC store_rebuild store_files store_records shell_core)

add_executable(store_access_tests
  ${CMAKE_CURRENT_LIST_DIR}/index_repair_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_step_check_test.cpp
)
target_link_libraries(store_access_tests PRIVATE store_access store_test_support host_headless GTest::gtest_main)
gtest_discover_tests(store_access_tests)
