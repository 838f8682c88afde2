# The configuration file TITHORA.CFG.
add_library(shell_config STATIC
  config.cpp
)
target_link_libraries(shell_config PUBLIC store_records kit)

add_executable(shell_config_tests
  config_test.cpp
)
target_link_libraries(shell_config_tests PRIVATE shell_config kit host_headless GTest::gtest_main)
gtest_discover_tests(shell_config_tests)
