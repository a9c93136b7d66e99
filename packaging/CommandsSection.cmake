# Writes a help2man include file whose COMMANDS section holds each tavrion-cli command's help.
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE overview COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "Subcommands:\n(.*)" listing "${overview}")
# The listing ends at the first blank line; the footer's text follows it.
string(FIND "${CMAKE_MATCH_1}" "\n\n" end)
string(SUBSTRING "${CMAKE_MATCH_1}" 0 ${end} listing)
string(REGEX MATCHALL "\n  ([a-z][a-z-]*)" names "\n${listing}")
set(text "[COMMANDS]\n")
foreach(entry ${names})
    string(STRIP "${entry}" name)
    execute_process(COMMAND ${CLI} ${name} --help OUTPUT_VARIABLE help COMMAND_ERROR_IS_FATAL ANY)
    # Help text is shown as it is; a backslash or a line-leading dot would be read as roff.
    string(REPLACE "\\" "\\e" help "${help}")
    string(REGEX REPLACE "\n\\." "\n\\\\&." help "${help}")
    string(APPEND text ".SS ${name}\n.nf\n${help}.fi\n")
endforeach()
file(WRITE ${OUT} "${text}")
