# Writes tavrion-cli's manual page (OUT) from TEMPLATE, whose OPTIONS section the program makes
# from its own command tree.
execute_process(COMMAND ${CLI} --manual-options OUTPUT_VARIABLE MANUAL_OPTIONS
    COMMAND_ERROR_IS_FATAL ANY)
string(STRIP "${MANUAL_OPTIONS}" MANUAL_OPTIONS)
configure_file(${TEMPLATE} ${OUT} @ONLY)
