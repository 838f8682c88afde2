# The records' year of a data directory and the kept copies of past years:
# whole files beside the account files, on the host layer alone.
add_library(store_year STATIC
  ${CMAKE_CURRENT_LIST_DIR}/records_year.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kept_year.cpp
  ${CMAKE_CURRENT_LIST_DIR}/import_journal.cpp
)
target_link_libraries(store_year PUBLIC store_files host)

if(NOT BUILD_TESTING)
  return()
endif()

add_executable(store_year_tests
  ${CMAKE_CURRENT_LIST_DIR}/records_year_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kept_year_test.cpp
)
target_link_libraries(store_year_tests PRIVATE store_year store_test_support host_headless GTest::gtest_main)
gtest_discover_tests(store_year_tests)
