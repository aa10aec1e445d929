# The toolchain of the `windows` preset: the Qt for Windows that scripts/build-windows-qt built,
# named by PASSWORD_GENERATOR_WINDOWS_QT or else found in that script's cache, and through Qt's
# own toolchain file the MinGW-w64 toolchain it was built with. Stops with what to do when there
# is none yet, so the preset opens in an IDE without a hidden variable.
set(qt $ENV{PASSWORD_GENERATOR_WINDOWS_QT})
if(NOT qt)
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/build-windows-qt --cached
                    OUTPUT_VARIABLE qt ERROR_VARIABLE why RESULT_VARIABLE failed
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
    if(failed)
        message(FATAL_ERROR "No Qt for Windows: ${why}")
    endif()
endif()
if(NOT EXISTS ${qt}/lib/cmake/Qt6/qt.toolchain.cmake)
    message(FATAL_ERROR "${qt} holds no Qt for Windows: run scripts/build-windows-qt, or point "
                        "PASSWORD_GENERATOR_WINDOWS_QT at the folder it prints.")
endif()
# A build folder keeps the Qt it was first configured with; a newer build of Qt needs a new one.
if(DEFINED CACHE{PASSWORD_GENERATOR_WINDOWS_QT_PREFIX}
   AND NOT PASSWORD_GENERATOR_WINDOWS_QT_PREFIX STREQUAL qt)
    message(FATAL_ERROR "This build folder was configured with the Qt in "
                        "${PASSWORD_GENERATOR_WINDOWS_QT_PREFIX}, not ${qt}: remove the folder "
                        "and configure again.")
endif()
set(PASSWORD_GENERATOR_WINDOWS_QT_PREFIX ${qt} CACHE INTERNAL "The Qt for Windows of this build")
# Try-compile projects read this file again, in the same process: the variable finds the same
# Qt there without asking the script once more.
set(ENV{PASSWORD_GENERATOR_WINDOWS_QT} ${qt})
include(${qt}/lib/cmake/Qt6/qt.toolchain.cmake)
# Debian's Qt source turns off the loading of plugin targets with each module
# (enable_skip_plugins.patch); the install rules name the platform and the style plugins.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)
