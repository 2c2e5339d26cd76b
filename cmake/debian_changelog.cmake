# Writes the Debian package's changelog.gz from the project's CHANGELOG.md: one Debian entry per
# "## VERSION (YYYY-MM-DD)" heading, its "- " items as "  * " items, compressed with gzip -9n
# (no name or time stamp inside, so the same input gives the same bytes). The newest entry must
# be the version being built.
#
#   cmake -DCHANGELOG=CHANGELOG.md -DVERSION=0.1.0 -DMAINTAINER="Name <address>"
#         -DOUTPUT=build/debian/changelog -P cmake/debian_changelog.cmake   # writes OUTPUT.gz
foreach(variable CHANGELOG VERSION MAINTAINER OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "debian_changelog.cmake: -D${variable}=... is missing")
  endif()
endforeach()

# RFC 2822 date of a day, at noon UTC: "Sun, 13 Dec 2026 12:00:00 +0000".
function(rfc2822_date year month day out)
  # Sakamoto's day of the week, 0 for Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  set(${out} "${weekday_name}, ${day} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

# The lines as a CMake list: ';' and brackets, which a list treats specially, are held as
# control characters until the text is written.
string(ASCII 1 semicolon)
string(ASCII 2 open_bracket)
string(ASCII 3 close_bracket)
file(READ "${CHANGELOG}" text)
string(REPLACE ";" "${semicolon}" text "${text}")
string(REPLACE "[" "${open_bracket}" text "${text}")
string(REPLACE "]" "${close_bracket}" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(debian "")
set(entry "")
set(entry_trailer "")
set(newest_version "")
set(heading_pattern "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
foreach(line IN LISTS lines)
  if(line MATCHES "${heading_pattern}")
    if(NOT entry STREQUAL "")
      string(APPEND debian "${entry}\n${entry_trailer}\n\n")
    endif()
    set(version ${CMAKE_MATCH_1})
    math(EXPR month "${CMAKE_MATCH_3}")  # without the leading zero
    math(EXPR day "${CMAKE_MATCH_4}")
    rfc2822_date(${CMAKE_MATCH_2} ${month} ${day} date)
    if(newest_version STREQUAL "")
      set(newest_version ${version})
    endif()
    set(entry "tovmira (${version}) unstable; urgency=medium\n\n")
    set(entry_trailer " -- ${MAINTAINER}  ${date}")
  elseif(NOT entry_trailer STREQUAL "")
    if(line MATCHES "^- (.*)$")
      string(APPEND entry "  * ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^ +(.*)$")
      string(APPEND entry "    ${CMAKE_MATCH_1}\n")
    elseif(NOT line STREQUAL "")
      message(FATAL_ERROR "${CHANGELOG}: an entry holds items ('- ') only, not: ${line}")
    endif()
  endif()
endforeach()
if(entry STREQUAL "")
  message(FATAL_ERROR "${CHANGELOG} has no entry (## VERSION (YYYY-MM-DD))")
endif()
string(APPEND debian "${entry}\n${entry_trailer}\n")
if(NOT newest_version STREQUAL VERSION)
  message(FATAL_ERROR
          "${CHANGELOG}: the newest entry is ${newest_version}, but the project's version is "
          "${VERSION}: add an entry for ${VERSION}")
endif()

string(REPLACE "${semicolon}" ";" debian "${debian}")
string(REPLACE "${open_bracket}" "[" debian "${debian}")
string(REPLACE "${close_bracket}" "]" debian "${debian}")
file(WRITE "${OUTPUT}" "${debian}")
file(REMOVE "${OUTPUT}.gz")
execute_process(COMMAND gzip -9n "${OUTPUT}" RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
  message(FATAL_ERROR "gzip -9n ${OUTPUT} failed: ${gzip_result}")
endif()
