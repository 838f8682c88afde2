# The console backend, for a program that talks on a plain scrolling
# console instead of the full-screen display (the installer).  It shares
# the pure key decoding, colours and signal flags of the terminal backend.
add_library(host_console STATIC
  ${HOST_COMMON_SOURCES}
  ${CMAKE_CURRENT_LIST_DIR}/console.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/local_clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_colors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_signals.cpp
)
target_link_libraries(host_console PUBLIC PkgConfig::SODIUM Cups::Cups)
