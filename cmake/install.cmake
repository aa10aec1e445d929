# What `cmake --install` puts where: the program, and on Linux its desktop entry, AppStream
# metainfo, icons and copyright file; on Windows the Qt libraries and plugins it needs, beside
# it.
include(GNUInstallDirs)

set(PASSWORD_GENERATOR_APP_ID io.github.parolgen.PasswordGenerator)

install(TARGETS password-generator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(UNIX AND NOT APPLE)
    set(data ${PROJECT_SOURCE_DIR}/data)
    set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    install(FILES ${data}/${PASSWORD_GENERATOR_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${data}/${PASSWORD_GENERATOR_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${data}/icons/${PASSWORD_GENERATOR_APP_ID}.svg DESTINATION ${icons}/scalable/apps)
    # Debian's machine-readable copyright file, where a .deb must have it.
    install(FILES ${data}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
    foreach(size 48 256)
        install(FILES ${data}/icons/${PASSWORD_GENERATOR_APP_ID}-${size}.png
                DESTINATION ${icons}/${size}x${size}/apps
                RENAME ${PASSWORD_GENERATOR_APP_ID}.png)
    endforeach()
endif()

if(WIN32)
    # windeployqt, run by Qt's deployment script at install time.
    qt_generate_deploy_app_script(TARGET password-generator
                                  FILENAME_VARIABLE deploy_script
                                  NO_UNSUPPORTED_PLATFORM_ERROR)
    install(SCRIPT ${deploy_script})
endif()
