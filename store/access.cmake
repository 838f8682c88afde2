# Opening, checking and closing the account files; index repair.
add_library(store_access STATIC
  account_files.cpp
  index_repair.cpp
)
target_link_libraries(store_access PUBLIC store_rebuild store_files store_records shell_core)
