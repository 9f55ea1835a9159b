# Installation where hosts look for plug-ins, and the packages made from it.
#
# Linux: `cmake --install build` installs for the current user (VST3 in
# ~/.vst3, LV2 in ~/.lv2, the standalone app and the renderer in ~/.local/bin);
# with a system prefix (`--prefix /usr`, or the Debian package) into the
# system's folders (/usr/lib/vst3, /usr/lib/lv2, /usr/bin). The choice is made
# when installing, so that one build serves both.

if(APPLE)
    set(TARNWELL_PLUGIN_FOLDER "$ENV{HOME}/Library/Audio/Plug-Ins")
    install(DIRECTORY "${TARNWELL_VST3_BUNDLE}" DESTINATION "${TARNWELL_PLUGIN_FOLDER}/VST3" USE_SOURCE_PERMISSIONS)
    install(DIRECTORY "${TARNWELL_LV2_BUNDLE}" DESTINATION "${TARNWELL_PLUGIN_FOLDER}/LV2" USE_SOURCE_PERMISSIONS)
    return()
elseif(WIN32)
    install(DIRECTORY "${TARNWELL_VST3_BUNDLE}" DESTINATION "$ENV{CommonProgramFiles}/VST3" USE_SOURCE_PERMISSIONS)
    return()
endif()

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX "$ENV{HOME}" CACHE PATH "Where to install: a home folder, or a system prefix" FORCE)
endif()

install(CODE [[
    if(CMAKE_INSTALL_PREFIX STREQUAL "$ENV{HOME}")
        set(TARNWELL_VST3_DIR ".vst3")
        set(TARNWELL_LV2_DIR ".lv2")
        set(TARNWELL_BIN_DIR ".local/bin")
        set(TARNWELL_VST3_PRESETS_DIR ".vst3/presets")
    else()
        set(TARNWELL_VST3_DIR "lib/vst3")
        set(TARNWELL_LV2_DIR "lib/lv2")
        set(TARNWELL_BIN_DIR "bin")
        set(TARNWELL_VST3_PRESETS_DIR "share/vst3/presets")
    endif()
]])
install(DIRECTORY "${TARNWELL_VST3_BUNDLE}" DESTINATION "\${TARNWELL_VST3_DIR}" USE_SOURCE_PERMISSIONS)
install(DIRECTORY "${TARNWELL_LV2_BUNDLE}" DESTINATION "\${TARNWELL_LV2_DIR}" USE_SOURCE_PERMISSIONS)
# Where VST3 hosts look for a plug-in's presets: by company and plug-in name.
install(DIRECTORY "${TARNWELL_VST3_PRESETS}/"
        DESTINATION "\${TARNWELL_VST3_PRESETS_DIR}/TARNWELL PROJECT/${TARNWELL_PLUGIN_NAME}")
install(PROGRAMS "$<TARGET_FILE:TarnwellCompressor_Standalone>" DESTINATION "\${TARNWELL_BIN_DIR}"
        RENAME tarnwell-compressor)
install(PROGRAMS "$<TARGET_FILE:tarnwell-render>" DESTINATION "\${TARNWELL_BIN_DIR}")

# `cmake --build build --target package`: a Debian package and a .tar.gz.
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_NAME tarnwell-compressor)
set(CPACK_PACKAGE_VENDOR "TARNWELL PROJECT")
set(CPACK_PACKAGE_CONTACT "TARNWELL PROJECT <support@tarnwell.audio>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stereo compressor whose gain follows a damped moving mass (VST3, LV2, standalone)")
set(CPACK_PACKAGE_FILE_NAME "tarnwell-compressor-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tarnwell.audio")
# Dependencies from the libraries the binaries link, and the X11 libraries
# JUCE opens itself when a window appears.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxrandr2, libxinerama1, libxcursor1, libfontconfig1")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
