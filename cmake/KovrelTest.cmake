# One way to register a test: a GoogleTest executable whose cases ctest discovers.
#
#   kovrel_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [QT] [PROPERTIES ...])
#
# QT marks tests that create widgets: their main() sets up the application on Qt's offscreen
# platform, so they need no display.
find_package(GTest REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Test)
include(GoogleTest)

function(kovrel_add_test)
    cmake_parse_arguments(ARG "QT" "NAME" "SOURCES;LIBS;PROPERTIES" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest)
    if(ARG_QT)
        target_link_libraries(${ARG_NAME} PRIVATE kovrel_qt_test_main)
    else()
        target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest_main)
    endif()
    gtest_discover_tests(${ARG_NAME}
        TEST_PREFIX "${ARG_NAME}."
        PROPERTIES ${ARG_PROPERTIES}
        DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST)
endfunction()
