# Fails when a C++ source of the project does not follow .clang-format, naming the lines.
#   cmake -DCLANG_FORMAT=clang-format -DSOURCE_DIR=<project> -P CheckFormat.cmake
# Mend with: clang-format -i <file>
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(FILTER sources EXCLUDE REGEX "^(build[^/]*|\\.[^/]*)/")
execute_process(
    COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE unformatted)
if(unformatted)
    message(FATAL_ERROR "These sources do not follow .clang-format: run clang-format -i on them.")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources follow .clang-format")
