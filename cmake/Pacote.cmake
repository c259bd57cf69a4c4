# The Debian package a school installs with one command: the three programs, the desktop
# entry and the icon. Library dependencies come from dpkg-shlibdeps; what Qt loads at run
# time (database drivers, image formats, its own translations) is declared by hand.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kelvora-cantina")
set(CPACK_PACKAGE_VENDOR "Kelvora")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gestão de cantinas escolares: contas pré-pagas, caixa, estoque e relatórios")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "kelvora-cantina")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kelvora <suporte@kelvora.com.br>")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, qt6-image-formats-plugins, qt6-translations-l10n, curl, gpgv, pkexec | policykit-1")
# pg_dump and pg_restore for the backups of a PostgreSQL school; the updater's notices.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "postgresql-client, libnotify-bin")
include(CPack)
