# Writes one manual page from its source in dist/ with the project's version filled in, then
# compresses it with gzip -9n (no name or time stamp inside), as Debian installs manual pages.
#
#   cmake -DINPUT=dist/tovmira.1.in -DOUTPUT=build/man/tovmira.1 -DPROJECT_VERSION=0.1.0
#         -P cmake/write_manual_page.cmake                                # writes OUTPUT.gz
foreach(variable INPUT OUTPUT PROJECT_VERSION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "write_manual_page.cmake: -D${variable}=... is missing")
  endif()
endforeach()
configure_file("${INPUT}" "${OUTPUT}" @ONLY)
file(REMOVE "${OUTPUT}.gz")
execute_process(COMMAND gzip -9n "${OUTPUT}" RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
  message(FATAL_ERROR "gzip -9n ${OUTPUT} failed: ${gzip_result}")
endif()
