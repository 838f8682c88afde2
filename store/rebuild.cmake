# Rewriting account files whole, safe against a kill: the index rebuild and
# the new data file of the new year setup; the check that the indexes are
# in step with the data file.  Beside the file layer: nothing
# of the screen kit or the shell.
add_library(store_rebuild STATIC
  ${CMAKE_CURRENT_LIST_DIR}/index_rebuild.cpp
  ${CMAKE_CURRENT_LIST_DIR}/new_year_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_step_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_file_mend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kept_indexes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/damage_words.cpp
)
target_link_libraries(store_rebuild PUBLIC store_files store_records)

if(NOT BUILD_TESTING)
  return()
endif()

add_executable(store_rebuild_tests
  ${CMAKE_CURRENT_LIST_DIR}/index_step_check_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/new_year_files_test.cpp
)
target_link_libraries(store_rebuild_tests PRIVATE store_rebuild store_test_support host_headless GTest::gtest_main)
gtest_discover_tests(store_rebuild_tests)
