# Where an installed tree keeps what: the standard folders of GNUInstallDirs
# under any prefix (cmake --install build --prefix P; DESTDIR is honoured).
#   bin/                     quillomar, dislink, qmmakese
#   libexec/quillomar/       qmse, the stub a self-viewing file is made of
#   share/quillomar/         what the programs read (the manual among it)
#   share/applications/, share/metainfo/, share/mime/packages/,
#   share/icons/hicolor/, share/man/man1/, share/doc/quillomar/
# The programs find each other from their own folder through these folders
# taken relative to bin/ (platform/install_layout.h).
# Everything installs in the component "quillomar" (also rules that name no
# component), which the package holds; the developer tools are in
# "devtools", installed only when asked for:
#   cmake --install build --component devtools
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME quillomar)
set(QM_INSTALL_STUBDIR "${CMAKE_INSTALL_LIBEXECDIR}/quillomar")
set(QM_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/quillomar")
set(QM_INSTALL_FULL_STUBDIR "${CMAKE_INSTALL_FULL_LIBEXECDIR}/quillomar")
set(QM_INSTALL_FULL_DATADIR "${CMAKE_INSTALL_FULL_DATADIR}/quillomar")
set(QM_APP_ID "example.tarnwick.Quillomar")

# What the package needs built (scripts/package.sh builds only this); a
# folder whose installed files are made at build time adds its target:
#   add_dependencies(qm_installed my_generated_files)
add_custom_target(qm_installed)

# A developer tool: built into bin/ of the build tree, installed only with
# the devtools component.
function(qm_install_devtool target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT devtools EXCLUDE_FROM_ALL)
endfunction()
