# Installs the build into a fresh prefix and checks that the pieces a desktop needs are there.
# Run as: cmake -DBUILD_DIR=... -DPREFIX=... -P checkinstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(expected
    bin/discwright
    bin/portico
    lib/libdiscwright.so
    lib/libgroundwork.so
    lib/libcliploom.so
    lib/libhwe_engine.so
    share/applications/discwright.desktop
    share/icons/hicolor/256x256/apps/discwright.png
    share/icons/hicolor/64x64/apps/discwright.png
    share/discwright/resources/icons/discwright.png
    share/discwright/resources/skins/default/style.qss
    share/discwright/resources/skins/dark/style.qss
    share/discwright/resources/menus)
foreach(path ${expected})
    if(NOT EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
file(READ ${PREFIX}/share/applications/discwright.desktop entry)
foreach(line "Exec=discwright" "Icon=discwright" "Type=Application")
    string(FIND "${entry}" "${line}" at)
    if(at LESS 0)
        message(FATAL_ERROR "desktop entry lacks ${line}")
    endif()
endforeach()
# The program finds its libraries in the installed tree, not in the build.
execute_process(COMMAND ldd ${PREFIX}/bin/discwright OUTPUT_VARIABLE libraries)
string(FIND "${libraries}" "not found" missing)
string(FIND "${libraries}" "${PREFIX}/bin/../lib/libdiscwright.so" fromPrefix)
if(missing GREATER_EQUAL 0 OR fromPrefix LESS 0)
    message(FATAL_ERROR "installed program does not find its libraries:\n${libraries}")
endif()
file(REMOVE_RECURSE ${PREFIX})
