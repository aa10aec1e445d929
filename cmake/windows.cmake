# What the Windows program needs beside it to start: MinGW-w64's C++ runtime DLLs (the program
# and Qt share them) and Qt's own. Used by the install rules, which lay out the portable folder,
# and by the tests, which run from the build tree.

# MinGW's runtime, found where the compiler itself finds it, stripped of the symbols and
# debugging data Debian leaves in it (libstdc++ goes from 24 MB to 2 MB; what a DLL exports is
# kept in its export table) and put beside the built programs, so they run from the build tree as
# they do unzipped. windows_runtime_dlls names those copies. Stripped with -p, they keep the time
# stamp Debian's build gave them, so the copies are the same bytes whenever they are made.
set(windows_runtime_dlls)
if(MINGW)
    # The programs carry no link time (a time stamp of 0), and come stripped from the link, so
    # that no later strip writes a time into them either: the same bytes from every build.
    add_link_options(LINKER:--no-insert-timestamp $<$<CONFIG:Release>:-s>)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
            message(FATAL_ERROR "MinGW's ${dll} was not found beside ${CMAKE_CXX_COMPILER}")
        endif()
        set(copy ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${dll})
        add_custom_command(OUTPUT ${copy}
            COMMAND ${CMAKE_STRIP} --strip-all -p -o ${copy} ${found}
            DEPENDS ${found}
            COMMENT "Putting MinGW's ${dll} beside the programs")
        list(APPEND windows_runtime_dlls ${copy})
    endforeach()
    add_custom_target(windows_runtime ALL DEPENDS ${windows_runtime_dlls})
endif()

# Where Qt's DLLs are, for programs run from the build tree: Qt finds its plugins from there.
if(NOT PASSWORD_GENERATOR_TOOLKIT_FREE_ONLY)
    set(windows_qt_bin_dir ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
endif()
