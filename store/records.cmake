# The account record, its keys, CountedText fields and Real6 amounts.
add_library(store_records STATIC
  counted_text.cpp
  real6.cpp
  account_record.cpp
)

if(NOT BUILD_TESTING)
  return()
endif()

add_executable(store_records_tests
  counted_text_test.cpp
  real6_test.cpp
  account_record_test.cpp
)
target_link_libraries(store_records_tests PRIVATE store_records GTest::gtest_main)
gtest_discover_tests(store_records_tests)
