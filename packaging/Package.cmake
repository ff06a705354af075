# The Debian package: `cpack -G DEB` in the build tree (package.sh does it in Release) makes
# spherebox_<version>_<arch>.deb from what `cmake --install` puts in place.

# CPack first builds the install target's dependencies, which are every target there is, tests and
# benchmarks too: minutes for files the package never holds. Installing and packing take what is
# built instead; build the target package_contents first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME spherebox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${SPHEREBOX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw the wire-frame of a box in spherical projection")
set(CPACK_PACKAGE_DESCRIPTION [[
Spherebox projects every point of a box from the eye onto a sphere
around the eye and shows the sphere straight on from the front, so that
the box's straight edges come out curved, much as in a fish-eye picture.
It is meant for teachers and learners of perspective: change the box,
the viewing angles or the eye's distance and see how the picture
changes.

A control panel holds the numbers and a view window shows the picture.
Scenes can be kept in files, and pictures can be written as PNG or SVG
from the command line without a display.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian ships stripped programs; the symbols would only make the package larger.
set(CPACK_STRIP_FILES ON)
# Directories in the package are 0755 whatever the umask of whoever builds it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SPHEREBOX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the Qt and C++ runtime packages of the libraries the program really links,
# with the versions this build needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
