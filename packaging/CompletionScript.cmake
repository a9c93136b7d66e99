# Writes tavrion-cli's bash completion (OUT) from TEMPLATE and the program's command tree.
execute_process(COMMAND ${CLI} --command-tree OUTPUT_VARIABLE COMMAND_TREE
    COMMAND_ERROR_IS_FATAL ANY)
string(STRIP "${COMMAND_TREE}" COMMAND_TREE)
configure_file(${TEMPLATE} ${OUT} @ONLY)
