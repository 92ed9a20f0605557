# Installs the build tree BUILD into the scratch prefix PREFIX and checks
# that the desktop application arrives with everything a Linux desktop
# needs to offer it, and with the helper and pages it finds from bin/:
# cmake -DBUILD=... -DPREFIX=... -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(expected
  bin/tagwright
  bin/tagwrcmd
  libexec/tagwright/Messaging
  share/tagwright/help/index.html
  share/tagwright/README.md
  share/tagwright/NEWS.md
  share/applications/tagwright.desktop
  share/metainfo/org.tagwright.Tagwright.metainfo.xml
  share/icons/hicolor/scalable/apps/tagwright.svg)
foreach(size 16 22 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/tagwright.png)
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/tagwright.desktop entry)
if(NOT entry MATCHES "MimeType=audio/mpeg;audio/x-aiff;")
  message(FATAL_ERROR "the desktop entry does not name the MP3 and AIFF types")
endif()
file(REMOVE_RECURSE ${PREFIX})
