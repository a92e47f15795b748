# `cmake --install`: the program and what it finds beside itself (the Tavelin plug-in and Resources/) go into
# one private folder; the command on the PATH is a link to it, and the desktop gets the entry, the file types
# and the icon.
include(GNUInstallDirs)

if(NOT TARGET Velmora)
  return()
endif()

set(VELMORA_INSTALL_APPDIR "${CMAKE_INSTALL_LIBDIR}/velmora")

install(TARGETS Velmora RUNTIME DESTINATION "${VELMORA_INSTALL_APPDIR}")
if(TARGET Tavelin)
  install(TARGETS Tavelin LIBRARY DESTINATION "${VELMORA_INSTALL_APPDIR}")
endif()
install(DIRECTORY "${PROJECT_SOURCE_DIR}/resources/files/" DESTINATION "${VELMORA_INSTALL_APPDIR}/Resources")
install(FILES "${VELMORA_RUNTIME_DIR}/Resources/Velmora Help.hxz" DESTINATION "${VELMORA_INSTALL_APPDIR}/Resources")

# A relative link, so the installed tree can be moved or staged (DESTDIR) as a whole.
file(RELATIVE_PATH velmora_link_target "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${VELMORA_INSTALL_APPDIR}/Velmora")
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  message(STATUS \"Installing: \${bin}/velmora\")
  file(CREATE_LINK \"${velmora_link_target}\" \"\${bin}/velmora\" SYMBOLIC)")

set(desktop "${PROJECT_SOURCE_DIR}/resources/desktop")
install(FILES "${desktop}/velmora.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${desktop}/velmora.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages")
install(FILES "${desktop}/velmora.png" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps")
