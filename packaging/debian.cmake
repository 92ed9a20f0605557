# The Debian package (cpack -G DEB in a tree configured with TAGWR_APP=ON):
# everything `cmake --install` puts under the prefix, installed below /usr.
# tools/check_package.sh builds it and checks what it holds.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tagwright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tagwright)
set(CPACK_PACKAGE_CONTACT "Tagwright <support@tagwright.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the ID3 tags of MP3 and AIFF files")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tagwright.org/)
# The extended description below the summary line; CPack indents it and
# marks the empty line as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tagwright reads, shows, edits and writes ID3 version 1 and version 2 tags
of MP3 and AIFF files, with pictures, lyrics, comments, ratings and podcast
fields. The desktop application edits one track at a time or a group of
tracks together; the command-line tool tagwrcmd applies the same operations
to the files it names, exports tag data as XML and CSV, renames tracks from
their tags and checks and repairs MPEG streams.

A track is never left half written: a save either writes a new file beside
the track and renames it over the original, or changes the tag's bytes in
place behind a rollback journal.")

# The libraries the programs link come from dpkg-shlibdeps when it is there
# (dpkg-dev); the fallback names what Debian 12 needs. Beyond the linked
# libraries: Qt's media player crashes on an MP3 without the GStreamer
# plugins, the start window's icon needs Qt's SVG image plugin, and opening
# pages and mailing crash reports goes through xdg-open and xdg-email.
find_program(TAGWR_DPKG_SHLIBDEPS dpkg-shlibdeps)
set(runtime_depends "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, libqt6svg6")
if(TAGWR_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${runtime_depends}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6, libgcc-s1, libstdc++6, libqt6core6, libqt6gui6, libqt6widgets6, libqt6multimedia6, ${runtime_depends}")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
