# Run with cmake -P. Writes OUTPUT: the copyright file of each installed Debian package of the list PACKAGES, and then
# the licences that those only refer to, since a player's machine may not have them.

function(append_file title path)
    string(REPEAT "=" 80 rule)
    file(READ ${path} text)
    file(APPEND ${OUTPUT} "\n${rule}\n${title}\n${rule}\n\n${text}")
endfunction()

file(WRITE ${OUTPUT} [[
The library in bin/ contains code from the packages below. Ship this file with it.

Each notice covers its whole source package, so it also names tools, documents
and packaging that are not in the library. The licences that the notices refer
to in /usr/share/common-licenses follow at the end.
]])
foreach(package IN LISTS PACKAGES)
    append_file(${package} /usr/share/doc/${package}/copyright)
endforeach()

file(READ ${OUTPUT} notices)
string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.-]*[A-Za-z0-9]" licences "${notices}")
list(REMOVE_DUPLICATES licences)
list(SORT licences)
foreach(licence IN LISTS licences)
    append_file(${licence} ${licence})
endforeach()
