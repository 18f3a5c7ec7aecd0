# web/fonts.py on a language whose texts hold a character no installed font has: it must fail, naming the
# character and the language, rather than cut fonts that would leave the browser to find one of its own.
# The fixture (fonts-missing/ko.txt): "A" and U+10FFFD, a private-use character of the last plane, in no font.
file(REMOVE_RECURSE ${DIR})
execute_process(COMMAND ${PY} ${SCRIPT} ${CMAKE_CURRENT_LIST_DIR}/fonts-missing ${DIR}/out RESULT_VARIABLE status ERROR_VARIABLE err
    OUTPUT_VARIABLE out)
if(status EQUAL 0)
    message(FATAL_ERROR "fonts.py cut fonts for a character no font has")
endif()
if(NOT err MATCHES "ko.txt, weight 400: no installed font has U\\+10FFFD")
    message(FATAL_ERROR "fonts.py failed without naming the character and the language: ${err}")
endif()
if(EXISTS ${DIR}/out/fonts.tsv)
    message(FATAL_ERROR "fonts.py wrote a list of fonts though it failed")
endif()
