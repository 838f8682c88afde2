# Opening, locking, flushing and closing the account files; CurrentAccount
# to and from the data file.
add_library(store_access STATIC
  ${CMAKE_CURRENT_LIST_DIR}/account_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/current_account.cpp
)
target_link_libraries(store_access PUBLIC store_files store_records store_year host)
