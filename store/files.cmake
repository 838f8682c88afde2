# The indexed-file layer: data files, index files, page cache, fatal errors.
add_library(store_files STATIC
  ${CMAKE_CURRENT_LIST_DIR}/access_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_tree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repair_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_replace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/change_mark.cpp
)
# The fatal error is shown in a window of the screen kit, except in a
# program on the console backend, which links a display of its own.
add_library(store_error_window STATIC ${CMAKE_CURRENT_LIST_DIR}/access_error_window.cpp)
target_link_libraries(store_error_window PUBLIC kit host)
target_link_libraries(store_files PUBLIC kit host
  "$<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:HOST_BACKEND>,console>>:store_error_window>")

# What the tests of the account files share: a fresh working directory per
# test, the files' bytes and an independent reader of index files.
add_library(store_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/files_test_support.cpp)
target_link_libraries(store_test_support PUBLIC store_files GTest::gtest)

add_executable(store_files_tests
  ${CMAKE_CURRENT_LIST_DIR}/access_error_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_damage_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_random_test.cpp
)
target_link_libraries(store_files_tests PRIVATE store_test_support host_headless GTest::gtest_main)
gtest_discover_tests(store_files_tests)
