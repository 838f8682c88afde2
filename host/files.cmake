# Tests of the DOS name mapping, the password rooms, the printer device and
# the choice of a printer queue.
add_executable(host_files_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/dos_path_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/password_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/printer_device_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/printer_queue_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/shown_text_test.cpp
)
target_link_libraries(host_files_tests PRIVATE host_headless GTest::gtest_main)
gtest_discover_tests(host_files_tests)
