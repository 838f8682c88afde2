# What an installation of the package holds beside the programs, and the
# Debian package itself (cpack, run by scripts/package).
#
#   bin/tithora-install, bin/tithora-export,   on the PATH
#   bin/tithora-import
#   lib/tithora/TITHORA.EXE                    linked into each installation
#   share/man/man1/*.1.gz                      the manual pages
#   share/doc/tithora/                         README.md.gz (the user's guide),
#                                              LICENSE, the Debian copyright
#                                              file and changelog.gz

# Compresses a file of the build as Debian keeps documentation: gzip -9n,
# without a name or a time in the header, so that the same text gives the
# same bytes.  Adds the output to the list named by outputs.
function(tithora_compressed_file input output outputs)
  add_custom_command(
    OUTPUT ${output}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${input} ${output}
    DEPENDS ${input}
    COMMENT "Compressing ${input}"
    VERBATIM)
  set(${outputs} ${${outputs}} ${output} PARENT_SCOPE)
endfunction()

set(TITHORA_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tithora)
configure_file(package/changelog.in ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
set(package_documents)
tithora_compressed_file(${CMAKE_BINARY_DIR}/package/changelog ${CMAKE_BINARY_DIR}/package/changelog.gz package_documents)
# The README is the users' guide; what developers need stays in the source.
tithora_compressed_file(${CMAKE_SOURCE_DIR}/README.md ${CMAKE_BINARY_DIR}/package/README.md.gz package_documents)
add_custom_target(package_documents ALL DEPENDS ${package_documents})
install(FILES LICENSE package/copyright ${package_documents} DESTINATION ${TITHORA_DOCDIR})

if(BUILD_TESTING)
  add_test(NAME InstallTree.HoldsTheProgramsTheManualPagesAndTheDocumentsAlone
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSCRATCH=${CMAKE_BINARY_DIR}/install_tree_test
      -P ${CMAKE_SOURCE_DIR}/package/install_tree_test.cmake)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tithora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "contribution records of a church congregation")
# The synopsis line comes from the summary.
set(CPACK_PACKAGE_DESCRIPTION "Tithora keeps the contribution records of one church congregation for the
current year: contributor accounts with envelope numbers, weekly pledges and
Sunday-by-Sunday gifts to two funds, the Sunday entry of envelopes, a
contribution analysis, printed statements and mailing labels, and the
year-end reset.  It is a full-screen 80x25 text program for a terminal.
.
tithora-install makes an installation; tithora-export writes the records
as CSV, the printed output as PDF, a chart of the year and backups;
tithora-import brings accounts and gifts in from spreadsheets and online
giving, and restores backups.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Tithora developers <tithora@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries from the programs themselves (libarchive's among them, for
# the backups, named too); the font that tithora-export draws its pages and
# charts with, which no library names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libarchive13")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
