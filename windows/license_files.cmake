# The license files of the Windows program folder, with Windows line ends: LICENSE.txt (the
# root's LICENSE) and THIRD-PARTY-NOTICES.txt (what the static build links in; a component
# joins it as one more numbered section there). The installer installs both and shows them,
# one after the other, as its license page. Included by windows/CMakeLists.txt after the
# tovmira target; sets TOVMIRA_LICENSE_TXT, TOVMIRA_NOTICES_TXT and TOVMIRA_LICENSE_PAGE.
set(TOVMIRA_LICENSE_TXT ${PROJECT_BINARY_DIR}/LICENSE.txt)
set(TOVMIRA_NOTICES_TXT ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
set(TOVMIRA_LICENSE_PAGE ${PROJECT_BINARY_DIR}/license-page.txt)

set(tovmira_license_sources ${PROJECT_SOURCE_DIR}/LICENSE
                            ${CMAKE_CURRENT_LIST_DIR}/THIRD-PARTY-NOTICES.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tovmira_license_sources})

# Writes TEXT to FILE with CR LF line ends, leaving an unchanged file alone (so makensis does
# not run again after each configure).
function(tovmira_write_windows_text file text)
  string(REPLACE "\n" "\r\n" text "${text}")
  if(EXISTS ${file})
    file(READ ${file} old_text)
    if(old_text STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${file} "${text}")
endfunction()
file(READ ${PROJECT_SOURCE_DIR}/LICENSE tovmira_license)
file(READ ${CMAKE_CURRENT_LIST_DIR}/THIRD-PARTY-NOTICES.txt tovmira_notices)
tovmira_write_windows_text(${TOVMIRA_LICENSE_TXT} "${tovmira_license}")
tovmira_write_windows_text(${TOVMIRA_NOTICES_TXT} "${tovmira_notices}")
tovmira_write_windows_text(${TOVMIRA_LICENSE_PAGE} "${tovmira_license}\n\n${tovmira_notices}")

# `cmake --install` gives the program with its license files.
install(TARGETS tovmira RUNTIME DESTINATION .)
install(FILES ${TOVMIRA_LICENSE_TXT} ${TOVMIRA_NOTICES_TXT} DESTINATION .)
