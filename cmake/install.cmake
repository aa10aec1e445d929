# What `cmake --install` puts where: the program, and on Linux its desktop entry, AppStream
# metainfo, icons and manual pages (English, and Russian); on Windows the Qt libraries and
# plugins it needs, beside it. (The Debian package adds its copyright file, debian/copyright.)
include(GNUInstallDirs)

set(PASSWORD_GENERATOR_APP_ID io.github.parolgen.PasswordGenerator)

if(WIN32)
    # One folder, the program at its top, as it is unzipped.
    install(TARGETS password-generator RUNTIME DESTINATION .)
else()
    install(TARGETS password-generator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(UNIX AND NOT APPLE)
    set(data ${PROJECT_SOURCE_DIR}/data)
    set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    install(FILES ${data}/${PASSWORD_GENERATOR_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${data}/${PASSWORD_GENERATOR_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${data}/icons/${PASSWORD_GENERATOR_APP_ID}.svg DESTINATION ${icons}/scalable/apps)
    # The manual pages name the version they describe.
    foreach(language en ru)
        set(page ${data}/man/password-generator.1.in)
        set(man_dir ${CMAKE_INSTALL_MANDIR}/man1)
        if(NOT language STREQUAL en)
            set(page ${data}/man/password-generator.${language}.1.in)
            set(man_dir ${CMAKE_INSTALL_MANDIR}/${language}/man1)
        endif()
        configure_file(${page} man/${language}/password-generator.1 @ONLY)
        install(FILES ${PROJECT_BINARY_DIR}/man/${language}/password-generator.1
                DESTINATION ${man_dir})
    endforeach()
    foreach(size 48 256)
        install(FILES ${data}/icons/${PASSWORD_GENERATOR_APP_ID}-${size}.png
                DESTINATION ${icons}/${size}x${size}/apps
                RENAME ${PASSWORD_GENERATOR_APP_ID}.png)
    endforeach()
endif()

if(WIN32)
    # The portable folder: the program with exactly what it loads beside it. windeployqt would
    # work this out on a Windows host, but there is none in a cross build; the packaging test
    # runs the unzipped folder in a fresh Wine prefix, where a missing DLL keeps the program from
    # starting and every DLL there must be one the running program has loaded: this list is
    # proved both ways.
    install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
                  ${windows_runtime_dlls}
            DESTINATION .)
    # The platform, and the native look of the widgets (Qt loads both from these folders beside
    # the program).
    install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
    # Qt 6.8's modern Windows styles, windows11 (picked on Windows 11) and windowsvista (before).
    install(FILES $<TARGET_FILE:Qt6::QModernWindowsStylePlugin> DESTINATION styles)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
    # Qt's licences and where its source came from, as scripts/build-windows-qt left them.
    if(EXISTS ${QT6_INSTALL_PREFIX}/share/doc/qt)
        install(DIRECTORY ${QT6_INSTALL_PREFIX}/share/doc/qt/ DESTINATION licenses/Qt)
    endif()
endif()
