# The package's files in /usr/share/doc/tovmira, installed by the package and `cmake --install`:
#   copyright     Debian's machine-readable format, made from LICENSE when CMake configures;
#   changelog.gz  made from CHANGELOG.md when the program is built (cmake/debian_changelog.cmake),
#                 signed by TOVMIRA_MAINTAINER.
set(tovmira_doc_dir ${PROJECT_BINARY_DIR}/debian)

# The copyright's holders and the license's terms, both read from LICENSE: the terms as a
# paragraph of the copyright file, each line indented by one space and a blank line as " .".
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE tovmira_license)
if(NOT tovmira_license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(Permission .*)$")
  message(FATAL_ERROR "LICENSE: no \"Copyright (c) ...\" line followed by the terms")
endif()
set(TOVMIRA_COPYRIGHT_HOLDERS ${CMAKE_MATCH_1})
string(STRIP "${CMAKE_MATCH_2}" tovmira_license_terms)
string(REPLACE "\n\n" "\n.\n" tovmira_license_terms "${tovmira_license_terms}")
string(REPLACE "\n" "\n " tovmira_license_terms "${tovmira_license_terms}")
set(TOVMIRA_LICENSE_TERMS " ${tovmira_license_terms}")
configure_file(${PROJECT_SOURCE_DIR}/dist/copyright.in ${tovmira_doc_dir}/copyright @ONLY)

add_custom_command(OUTPUT ${tovmira_doc_dir}/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md
                           -DVERSION=${PROJECT_VERSION} "-DMAINTAINER=${TOVMIRA_MAINTAINER}"
                           -DOUTPUT=${tovmira_doc_dir}/changelog
                           -P ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
                   DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md
                           ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
                   COMMENT "Writing the package's changelog.gz from CHANGELOG.md"
                   VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${tovmira_doc_dir}/changelog.gz)

install(FILES ${tovmira_doc_dir}/copyright ${tovmira_doc_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tovmira)
