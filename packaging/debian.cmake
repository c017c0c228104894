# Debian packages (`make deb`): the launcher, the library's run-time part (shared library and
# modules) and its development part (headers, static library, tools, CMake and pkg-config files).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zomra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tavrel developers <dev@tavrel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ZOMRA, a library for 8-bit palette games, and Tavrel Launcher")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL launcher runtime development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Run-time dependencies come from the libraries the programs really load.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The launcher links the library of the runtime package, which dpkg-shlibdeps finds in the build.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/bin)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_LAUNCHER_PACKAGE_NAME tavrel-launcher)
set(CPACK_DEBIAN_LAUNCHER_PACKAGE_SECTION games)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libzomra${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libzomra-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# Fonts and the MIDI SoundFont are looked up at run time, so no library names them.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, fluid-soundfont-gm")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "libsdl2-dev, libsdl2-mixer-dev, libx11-dev, libxext-dev, libfreetype-dev, libfontconfig-dev, libpng-dev, libgif-dev, zlib1g-dev, libfluidsynth-dev, libavformat-dev, libavcodec-dev, libswscale-dev, libavutil-dev, libswresample-dev, pkg-config")

set(CPACK_COMPONENT_LAUNCHER_DISPLAY_NAME "Tavrel Launcher")
set(CPACK_COMPONENT_LAUNCHER_DESCRIPTION "The front-end that installs, starts and describes Tavrel")
set(CPACK_COMPONENT_LAUNCHER_DEPENDS runtime)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "ZOMRA run-time library and its loadable modules")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "ZOMRA headers, static library, resource tools, CMake package and pkg-config file")
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
include(CPack)
