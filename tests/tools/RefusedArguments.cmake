# Runs PROGRAM with ARGUMENTS ("|" between them) in the empty folder FOLDER and fails unless the
# program refuses them: a non-zero exit, MESSAGE and the program's usage on stderr, and nothing
# written, so no option is ever taken for the output folder.
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
execute_process(COMMAND "${PROGRAM}" ${arguments} WORKING_DIRECTORY "${FOLDER}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(GLOB written "${FOLDER}/*")
file(REMOVE_RECURSE "${FOLDER}")
if(result EQUAL 0)
    message(FATAL_ERROR "'${ARGUMENTS}' was accepted; it wrote: ${written}")
endif()
foreach(expected "${MESSAGE}" "Usage: vantorel-screenshot")
    string(FIND "${errors}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "'${ARGUMENTS}': stderr lacks \"${expected}\"; it reads:\n${errors}")
    endif()
endforeach()
if(written)
    message(FATAL_ERROR "'${ARGUMENTS}' was refused but wrote: ${written}")
endif()
