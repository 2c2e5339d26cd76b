# The Windows resources of Tovmira's programs: the application manifest (windows/tovmira.manifest:
# Common Controls 6, per-monitor DPI awareness, Windows 10 and 11, asInvoker), the version resource
# with the project's one version number and the publisher's strings, and an icon where one is given.
#   tovmira_add_windows_resources(tovmira ICON ${TOVMIRA_ICON})
#   tovmira_add_windows_resources(tovmira-report DESCRIPTION "Tovmira report")
enable_language(RC)

# The strings every program and the installer show.
set(TOVMIRA_PRODUCT_NAME "Tovmira")
set(TOVMIRA_PUBLISHER "Tovmira developers")
set(TOVMIRA_COPYRIGHT "Copyright (c) 2026 Tovmira developers. MIT License.")
set(TOVMIRA_FILE_DESCRIPTION "Tovmira - 基金涨跌星期统计")

set(TOVMIRA_RESOURCE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/../windows)
cmake_path(NORMAL_PATH TOVMIRA_RESOURCE_SOURCES)

# tovmira_add_windows_resources(TARGET [DESCRIPTION text] [ICON file.ico]): links the manifest and
# a version resource into the program TARGET (the icon, if given, as resource 1, which windows
# load with LoadIcon). DESCRIPTION is the FileDescription, by default Tovmira's own.
function(tovmira_add_windows_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION;ICON" "")
  set(TOVMIRA_RC_DESCRIPTION ${TOVMIRA_FILE_DESCRIPTION})
  if(arg_DESCRIPTION)
    set(TOVMIRA_RC_DESCRIPTION ${arg_DESCRIPTION})
  endif()
  get_target_property(TOVMIRA_RC_NAME ${target} OUTPUT_NAME)
  if(NOT TOVMIRA_RC_NAME)
    set(TOVMIRA_RC_NAME ${target})
  endif()
  set(TOVMIRA_RC_ICON "")
  if(arg_ICON)
    set(TOVMIRA_RC_ICON "1 ICON \"${arg_ICON}\"")
  endif()
  set(TOVMIRA_RC_MANIFEST ${TOVMIRA_RESOURCE_SOURCES}/tovmira.manifest)
  # FILEVERSION takes four numbers; the project's version gives up to four, the rest are 0.
  set(numbers ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
              ${PROJECT_VERSION_TWEAK})
  list(LENGTH numbers count)
  while(count LESS 4)
    list(APPEND numbers 0)
    math(EXPR count "${count} + 1")
  endwhile()
  list(JOIN numbers "," TOVMIRA_RC_VERSION_NUMBERS)

  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  configure_file(${TOVMIRA_RESOURCE_SOURCES}/tovmira.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS
                              "${TOVMIRA_RC_MANIFEST};${arg_ICON}")
endfunction()
