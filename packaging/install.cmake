# Installing the program: `cmake --install build --prefix ~/.local` (or a system prefix).
#   <prefix>/lib/zandor/             the program tree as build/tree lays it out (bin/, data)
#   <prefix>/bin/zandor              a link to the program in its tree
#   <prefix>/share/applications/     the desktop entry
#   <prefix>/share/mime/packages/    the document type (*.zd and the native signature)
#   <prefix>/share/icons/hicolor/    the program's and the document's icons
# The program finds its tree from its own resolved path, so the link in bin/ is enough.
# Nothing is written into the user's folders unless the install is run.
install(DIRECTORY ${ZD_TREE_DIR}/ DESTINATION lib/zandor USE_SOURCE_PERMISSIONS)
install(CODE [[
    set(_prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    file(MAKE_DIRECTORY "${_prefix}/bin")
    file(CREATE_LINK ../lib/zandor/bin/zandor "${_prefix}/bin/zandor" SYMBOLIC)
    # The entry names the installed program by its full path: a desktop started without the
    # prefix's bin/ in its PATH still finds it.
    set(ZD_INSTALLED_PROGRAM "${CMAKE_INSTALL_PREFIX}/bin/zandor")
]])
install(CODE "set(ZD_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/zandor.desktop.in\")")
install(CODE [[
    configure_file("${ZD_DESKTOP_TEMPLATE}" "${_prefix}/share/applications/zandor.desktop" @ONLY)
    message(STATUS "Installing: ${_prefix}/share/applications/zandor.desktop")
]])
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zandor-mime.xml DESTINATION share/mime/packages
        RENAME zandor.xml)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/ DESTINATION share/icons)
# The desktop's caches, where their tools are there; without them the desktop reads the files
# at its next scan.
install(CODE [[
    find_program(_update_mime update-mime-database)
    if(_update_mime)
        execute_process(COMMAND ${_update_mime} "${_prefix}/share/mime" OUTPUT_QUIET ERROR_QUIET)
    endif()
    find_program(_update_desktop update-desktop-database)
    if(_update_desktop)
        execute_process(COMMAND ${_update_desktop} "${_prefix}/share/applications"
                        OUTPUT_QUIET ERROR_QUIET)
    endif()
    find_program(_update_icons gtk-update-icon-cache)
    if(_update_icons AND EXISTS "${_prefix}/share/icons/hicolor/index.theme")
        execute_process(COMMAND ${_update_icons} -q -t "${_prefix}/share/icons/hicolor"
                        OUTPUT_QUIET ERROR_QUIET)
    endif()
]])
