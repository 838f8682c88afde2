# The indexed-file layer: data files, index files, the page cache over the
# working set, fatal errors.
add_library(store_files STATIC
  ${CMAKE_CURRENT_LIST_DIR}/access_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/working_set.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_walk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_change.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repair_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_replace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/change_mark.cpp
)
target_link_libraries(store_files PUBLIC host)

if(NOT BUILD_TESTING)
  return()
endif()

# What the tests of the account files share: a fresh working directory per
# test, with the fatal error shown in its window; the files' bytes and an
# independent reader of index files.
add_library(store_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/store_test_support.cpp
            ${CMAKE_CURRENT_LIST_DIR}/disk_call_faults.cpp)
target_link_libraries(store_test_support PUBLIC store_files store_screens_test_support GTest::gtest ${CMAKE_DL_LIBS})

add_executable(store_files_tests
  ${CMAKE_CURRENT_LIST_DIR}/access_error_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_damage_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_random_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_cache_test.cpp
)
target_link_libraries(store_files_tests PRIVATE store_test_support host_headless GTest::gtest_main)
gtest_discover_tests(store_files_tests)
