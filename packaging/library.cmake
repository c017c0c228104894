# The library as a product: one `zomra` library (shared and static) made of the objects of every
# layer, the public headers, the modules, a CMake package and a pkg-config file.

# Every folder library of the platform, the machine layer and the portable layer, plus the
# platform's main(): the program itself brings WINMAIN.
get_property(zomra_parts GLOBAL PROPERTY ZOMRA_PACKAGED_LIBS)
list(APPEND zomra_parts platform_entry)
set(zomra_objects)
set(zomra_deps)
foreach(part ${zomra_parts})
  list(APPEND zomra_objects $<TARGET_OBJECTS:${part}>)
  get_target_property(part_deps ${part} LINK_LIBRARIES)
  foreach(dep ${part_deps})
    # The layers themselves are inside; what is left are the host's libraries.
    if(NOT dep IN_LIST zomra_parts AND NOT dep STREQUAL "zomra_includes" AND NOT dep STREQUAL "platform")
      list(APPEND zomra_deps ${dep})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES zomra_deps)

# The host libraries as pkg-config names, for static consumers (zomra-static.pc, the CMake
# package).
set(ZOMRA_PC_REQUIRES "sdl2 SDL2_mixer x11 xext freetype2 fontconfig libpng libgif zlib fluidsynth")
string(APPEND ZOMRA_PC_REQUIRES " libavformat libavcodec libswscale libavutil libswresample")
set(ZOMRA_PC_LIBS_PRIVATE "${CMAKE_DL_LIBS} -pthread")
list(TRANSFORM ZOMRA_PC_LIBS_PRIVATE PREPEND "-l" REGEX "^[^-]")
string(REPLACE ";" " " ZOMRA_PC_LIBS_PRIVATE "${ZOMRA_PC_LIBS_PRIVATE}")

set(zomra_public_includes $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/zomra>)

add_library(zomra_shared SHARED ${zomra_objects})
target_link_libraries(zomra_shared PRIVATE ${zomra_deps})
target_include_directories(zomra_shared INTERFACE ${zomra_public_includes})
set_target_properties(zomra_shared PROPERTIES OUTPUT_NAME zomra VERSION ${PROJECT_VERSION}
                      SOVERSION ${PROJECT_VERSION_MAJOR} EXPORT_NAME zomra)

add_library(zomra_static STATIC ${zomra_objects})
target_include_directories(zomra_static INTERFACE ${zomra_public_includes})
set_target_properties(zomra_static PROPERTIES OUTPUT_NAME zomra EXPORT_NAME zomra_static)

# Linked statically, a program hands the platform's functions to the modules it loads, and keeps
# the services the modules ask for although nothing of its own calls them.
set(ZOMRA_STATIC_LINK_FLAGS "-rdynamic -Wl,-u,ZomraGetWingServices -Wl,-u,ZomraGetTimerServices")

set(zomra_cmakedir ${CMAKE_INSTALL_LIBDIR}/cmake/ZOMRA)
install(TARGETS zomra_shared zomra_static EXPORT ZOMRATargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
                NAMELINK_COMPONENT development
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(EXPORT ZOMRATargets NAMESPACE ZOMRA:: DESTINATION ${zomra_cmakedir} COMPONENT development)

# Headers keep their folders, so that a program includes "zomra/screen.h" as the library does.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/global ${PROJECT_SOURCE_DIR}/src/ms
                  ${PROJECT_SOURCE_DIR}/src/zomra ${PROJECT_SOURCE_DIR}/src/platform
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zomra COMPONENT development
        FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_BINARY_DIR}/include/global/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zomra/global COMPONENT development)

# The tools a program's build runs, and the ones a developer uses by hand.
install(TARGETS zomra-view RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT development)
install(TARGETS rescomp giftopic EXPORT ZOMRATools RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT development)
install(EXPORT ZOMRATools NAMESPACE ZOMRA:: DESTINATION ${zomra_cmakedir} COMPONENT development)

include(CMakePackageConfigHelpers)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/cmake/ZOMRAConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/ZOMRAConfig.cmake
                              INSTALL_DESTINATION ${zomra_cmakedir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZOMRAConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZOMRAConfig.cmake ${PROJECT_BINARY_DIR}/ZOMRAConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/tools/rescomp/resources.cmake
        DESTINATION ${zomra_cmakedir} COMPONENT development)

# The file finds its prefix from where it lies, so that an installation can be moved.
file(RELATIVE_PATH ZOMRA_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
# zomra.pc links the shared library; zomra-static.pc the static one, with the host's libraries.
foreach(pc zomra zomra-static)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
          COMPONENT development)
endforeach()
