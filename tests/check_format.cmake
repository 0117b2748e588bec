# Fails when any C++ file of the project differs from what .clang-format makes of it.
file(GLOB_RECURSE FILES ${ROOT}/engine/*.cpp ${ROOT}/engine/*.h ${ROOT}/audio/*.cpp ${ROOT}/audio/*.h
     ${ROOT}/gui/*.cpp ${ROOT}/gui/*.h ${ROOT}/dialogs/*.cpp ${ROOT}/dialogs/*.h
     ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h
     ${ROOT}/tools/*.cpp ${ROOT}/tools/*.h)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${FILES}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Files not formatted (run clang-format -i):\n${errors}")
endif()
