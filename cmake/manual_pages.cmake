# The manual pages: each is written in roff in dist/NAME.SECTION.in, gets the project's version
# when the program is built, and is installed compressed, by `cmake --install` and in the package.
#
#   tovmira_manual_page(tovmira 1)   # dist/tovmira.1.in -> share/man/man1/tovmira.1.gz
function(tovmira_manual_page name section)
  set(source ${PROJECT_SOURCE_DIR}/dist/${name}.${section}.in)
  set(page ${PROJECT_BINARY_DIR}/man/${name}.${section})
  add_custom_command(OUTPUT ${page}.gz
                     COMMAND ${CMAKE_COMMAND} -DINPUT=${source} -DOUTPUT=${page}
                             -DPROJECT_VERSION=${PROJECT_VERSION}
                             -P ${PROJECT_SOURCE_DIR}/cmake/write_manual_page.cmake
                     DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/write_manual_page.cmake
                     COMMENT "Writing the manual page ${name}(${section})"
                     VERBATIM)
  add_custom_target(manual_page_${name} ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
