# The Debian package: CPack's DEB generator over the install rules, installed under /usr and
# stripped. Library dependencies come from dpkg-shlibdeps; the rest are what the program loads at
# run time without linking it: a CJK font, the icon font, Mesa's EGL, GLX and DRI drivers, Qt's
# platform plugins and Qt's Chinese translations.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ximo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${XIMO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop aquarium with fish to feed")
# One string (not a list); lines under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "\
汐沫 (Ximo) puts a small, resizable 2:1 window with a painted tank on the
desktop. Fish of up to ten species swim on their own tracks in front of a
planted tank, a mountain stream or a coral reef, by day or by night with the
local clock. A click into the water feeds them; a settings panel sets the
fish, the backdrop, the lighting and the window options. The program's text
is Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)  # "games" would want the binary in /usr/games
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${XIMO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-wqy-microhei | fonts-noto-cjk, fonts-material-design-icons-iconfont, libegl-mesa0, \
libglx-mesa0, libgl1-mesa-dri, qt6-qpa-plugins, qt6-translations-l10n")
# Wayland sessions without XWayland need Qt's Wayland platform plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
