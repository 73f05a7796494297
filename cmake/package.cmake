# The programs' install rules and the Debian package (scripts/package.sh):
#   cmake --build build --target qm_installed
#   (cd build && cpack -G DEB)      ->  build/quillomar_1.07_amd64.deb
# qm_installed (cmake/install_dirs.cmake) builds what the install rules
# install and nothing else.
# The package holds every component but the developer tools; its Depends
# come from the programs' own libraries (dpkg-shlibdeps), and the programs
# in it are stripped.
if(TARGET quillomar)
  install(TARGETS quillomar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET qmse)
  install(TARGETS qmse RUNTIME DESTINATION ${QM_INSTALL_STUBDIR})
  install(TARGETS qmmakese RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS dislink RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
add_dependencies(qm_installed dislink qm_data_files)
if(TARGET quillomar)
  add_dependencies(qm_installed quillomar qmse qmmakese)
endif()

set(CPACK_PACKAGE_NAME quillomar)
set(CPACK_PACKAGE_VENDOR "Tarnwick Software")
set(CPACK_PACKAGE_CONTACT "Tarnwick Software <support@tarnwick.example>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for GEDCOM, PAF and TMG genealogy files")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tarnwick.example/quillomar/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The desktop's MIME and icon caches and the menu are refreshed by the
# triggers of shared-mime-info, hicolor-icon-theme and desktop-file-utils;
# the GEDCOM type itself comes from shared-mime-info, the reports' fonts from
# fonts-liberation2, the windows' sans-serif face from fonts-dejavu-core (on a
# system with Liberation alone, fontconfig's sans-serif is Liberation Mono).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "shared-mime-info, fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the long text
# after it (CPack indents its lines and marks the empty one).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillomar is a read-only desktop viewer for genealogy files. It opens one
family file at a time and lets you browse its individuals, families,
pedigrees, descendants, lists, sources and groups of related people,
highlight the people who meet conditions, print or save reports, and send
a file to someone else as a self-viewing program.

It reads GEDCOM files, Personal Ancestral File 3, 4 and 5 databases and
The Master Genealogist 4.0 projects. Nothing in a family file is changed.")
include(CPack)
