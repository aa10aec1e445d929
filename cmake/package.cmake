# CPack: the .deb on Linux. (The Windows ZIP and MSI are packed by scripts/windows-package.)
set(CPACK_PACKAGE_NAME password-generator)
set(CPACK_PACKAGE_VENDOR "Password Generator Developers")
set(CPACK_PACKAGE_CONTACT "Password Generator Developers <dev@password-generator.invalid>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "password generator: random passwords drawn from 70 possible characters")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "One small window: type a length, press the button, get a new password of that length, "
       "each character drawn independently and exactly uniformly from 70 possible characters "
       "with the system's secure random source.\n"
       "Генератор паролей: введите длину, нажмите кнопку и получите новый пароль этой длины; "
       "каждый символ выбирается независимо и строго равновероятно из 70 возможных символов.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Password Generator")
set(CPACK_PACKAGE_EXECUTABLES password-generator "Генератор паролей")
set(CPACK_STRIP_FILES ON)

if(NOT WIN32)
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    # The libraries it links come from dpkg-shlibdeps; Qt's platform plugins are loaded at run
    # time, so no library dependency names them.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
    # Qt's Wayland platform: a Wayland desktop without XWayland needs it for a window at all;
    # with XWayland (most desktops) the program runs through X without it.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, qt6-wayland")
endif()

include(CPack)
