# dw_add_library(name SOURCES ... [LIBS ...])
#   A shared library with its export macro (NAME_LIBRARY defined while building it).
function(dw_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    string(TOUPPER ${name} upper)
    target_compile_definitions(${name} PRIVATE ${upper}_LIBRARY)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

# dw_add_test(name SOURCES ... [LIBS ...] [ENV ...] [TIMEOUT s])
#   One QtTest executable registered with CTest; widgets run on the offscreen platform.
function(dw_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE
        DW_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        DW_BUILD_DIR="${CMAKE_BINARY_DIR}"
        DW_RESOURCE_DIR="${DW_RESOURCE_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    # Each test gets its own settings file and data folders, so none writes a user's real ones
    # and tests running side by side do not share state.
    set(home ${CMAKE_BINARY_DIR}/test-home/${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;DISCWRIGHT_RESOURCE_ROOT=${DW_RESOURCE_DIR};DISCWRIGHT_SETTINGS_FILE=${home}/settings.ini;XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;${ARG_ENV}")
endfunction()
