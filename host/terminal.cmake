# The terminal backend (ncursesw) and the tests of its pure parts: the key
# sequences, the colours and the glyphs without Unicode.
set(HOST_TERMINAL_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/local_clock.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal_charset.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal_colors.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal_display.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal_glyphs.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal_input.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal_keys.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal_signals.cpp
)

if(NOT BUILD_TESTING)
  return()
endif()

add_executable(terminal_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal_keys_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal_charset_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal_colors_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal_glyphs_test.cpp
)
target_link_libraries(terminal_tests PRIVATE host_terminal GTest::gtest_main)
gtest_discover_tests(terminal_tests)
