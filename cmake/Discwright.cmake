# Build rules every target of the tree shares.

# The warning flags of every target in the tree: libraries, tests, benchmarks, the application
# and the build-time drawing programs. The tree builds without warnings; DISCWRIGHT_WERROR turns
# any new one into an error.
option(DISCWRIGHT_WERROR "Treat compiler warnings as errors" OFF)
set(DW_WARNING_FLAGS -Wall -Wextra -Wshadow)
if(DISCWRIGHT_WERROR)
    list(APPEND DW_WARNING_FLAGS -Werror)
endif()
add_compile_options(${DW_WARNING_FLAGS})

# AddressSanitizer and UndefinedBehaviorSanitizer for the whole tree (use a build folder of its
# own, Debug). Any report ends the program with a failure, so a test that triggers one fails.
option(DISCWRIGHT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# ThreadSanitizer, for hand runs of the threaded tests (it cannot be combined with the above).
option(DISCWRIGHT_TSAN "Build with ThreadSanitizer" OFF)
set(DW_SANITIZER_ENV)
if(DISCWRIGHT_SANITIZE AND DISCWRIGHT_TSAN)
    message(FATAL_ERROR "DISCWRIGHT_SANITIZE and DISCWRIGHT_TSAN cannot be used together")
elseif(DISCWRIGHT_SANITIZE)
    set(flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${flags})
    add_link_options(${flags})
    set(DW_SANITIZER_ENV
        "ASAN_OPTIONS=detect_leaks=0:halt_on_error=1:strict_string_checks=1"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
elseif(DISCWRIGHT_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
    # Child programs are started from threaded tests; the suppressions name reports that lie
    # wholly inside uninstrumented Qt.
    set(suppressions ${CMAKE_SOURCE_DIR}/scripts/tsan.supp)
    set(DW_SANITIZER_ENV
        "TSAN_OPTIONS=second_deadlock_stack=1:die_after_fork=0:suppressions=${suppressions}")
endif()

# dw_add_library(name SOURCES ... [PUBLIC_LIBS ...] [LIBS ...])
#   A shared library with its export macro (NAME_LIBRARY defined while building it). Only the
#   symbols marked with the macro are visible outside it. PUBLIC_LIBS are the libraries its
#   public headers include; LIBS are used by its sources only and stay private to it.
function(dw_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    string(TOUPPER ${name} upper)
    target_compile_definitions(${name} PRIVATE ${upper}_LIBRARY)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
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
    # Instrumented Debug code runs a few times slower.
    if(DISCWRIGHT_SANITIZE OR DISCWRIGHT_TSAN)
        math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
    endif()
    # Each test gets its own settings file and data folders, so none writes a user's real ones
    # and tests running side by side do not share state.
    set(home ${CMAKE_BINARY_DIR}/test-home/${name})
    set(environment
        "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8"
        "DISCWRIGHT_RESOURCE_ROOT=${DW_RESOURCE_DIR}"
        "DISCWRIGHT_SETTINGS_FILE=${home}/settings.ini"
        "XDG_CONFIG_HOME=${home}/config" "XDG_DATA_HOME=${home}/data"
        "XDG_CACHE_HOME=${home}/cache"
        ${DW_SANITIZER_ENV} ${ARG_ENV})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}")
endfunction()
