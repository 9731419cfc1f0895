# Installs the DWG peers of tests/peers/package.json into DIR with NPM (npm install, exact
# versions); writes DIR/installed.stamp either way, so that a build without the registry goes
# on (the peer tests then find no peers and say so).
execute_process(COMMAND ${NPM} install --no-audit --no-fund --no-save --loglevel=error
    WORKING_DIRECTORY ${DIR} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error TIMEOUT 600)
if(NOT result EQUAL 0)
    message(WARNING "The DWG peers could not be installed (npm: ${result}): ${error}")
endif()
file(WRITE ${DIR}/installed.stamp "${result}\n")
