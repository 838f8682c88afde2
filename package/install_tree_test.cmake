# The tree that `cmake --install` makes: run with -DBUILD_DIR=<build> and
# -DSCRATCH=<directory>.  Installs under the prefix /opt/tithora into
# DESTDIR=SCRATCH and compares every file and link with the tree the
# package is made of: the four programs, the manual pages, the documents,
# and nothing of the tests, the benchmarks or the demo maker.
file(REMOVE_RECURSE ${SCRATCH})
set(ENV{DESTDIR} ${SCRATCH})
execute_process(
  COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /opt/tithora
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${SCRATCH} ${SCRATCH}/*)
list(SORT installed)
set(expected
  opt/tithora/bin/tithora-export
  opt/tithora/bin/tithora-import
  opt/tithora/bin/tithora-install
  opt/tithora/lib/tithora/TITHORA.EXE
  opt/tithora/share/doc/tithora/LICENSE
  opt/tithora/share/doc/tithora/README.md.gz
  opt/tithora/share/doc/tithora/changelog.gz
  opt/tithora/share/doc/tithora/copyright
  opt/tithora/share/man/man1/TITHORA.EXE.1.gz
  opt/tithora/share/man/man1/tithora-export.1.gz
  opt/tithora/share/man/man1/tithora-import.1.gz
  opt/tithora/share/man/man1/tithora-install.1.gz
)
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n  " installed_lines "${installed}")
  message(FATAL_ERROR "the installed tree holds\n  ${installed_lines}")
endif()

foreach(program bin/tithora-export bin/tithora-import bin/tithora-install lib/tithora/TITHORA.EXE)
  file(READ ${SCRATCH}/opt/tithora/${program} head LIMIT 4 HEX)
  if(NOT head STREQUAL "7f454c46")
    message(FATAL_ERROR "${program} is not a program")
  endif()
endforeach()
# Compressed as Debian's tools do (gzip -9n): no name, no time, the best
# compression.
foreach(document share/doc/tithora/README.md.gz share/doc/tithora/changelog.gz share/man/man1/tithora-install.1.gz)
  file(READ ${SCRATCH}/opt/tithora/${document} head LIMIT 10 HEX)
  if(NOT head STREQUAL "1f8b0800000000000203")
    message(FATAL_ERROR "${document} is not compressed as gzip -9n: ${head}")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
