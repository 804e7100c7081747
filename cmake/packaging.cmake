# Where `cmake --install` puts the program and its desktop files, and the
# Debian package that CPack makes of them (`cpack -G DEB`, see scripts/package).
include(GNUInstallDirs)

set(TOOLBOX_ID example.talvano.toolbox)
set(TOOLBOX_PACKAGE talvano-toolbox)

# The program is installed as a folder of its own (lib/<arch>/talvano-toolbox),
# where a site-wide 配置.ini may be put as the users' starting settings, with
# a link in bin. The command, its manual page and the folder are named after
# the package: Debian has another package whose command is "toolbox".
set(program_folder ${CMAKE_INSTALL_LIBDIR}/${TOOLBOX_PACKAGE})
install(TARGETS toolbox RUNTIME DESTINATION ${program_folder})
# The web view module, loaded from the program's folder, and the helper that
# fetches the release page, run from there.
install(TARGETS toolbox_webview LIBRARY DESTINATION ${program_folder})
install(TARGETS toolbox-fetch RUNTIME DESTINATION ${program_folder})
# A stripped copy (cpack, cmake --install --strip) also loses the compilers'
# version notes, as Debian's own packages do.
foreach(file toolbox toolbox-fetch libtoolbox_webview.so)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program_folder}/${file}\")
        endif()
    ")
endforeach()
install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK ../${program_folder}/toolbox
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${TOOLBOX_PACKAGE}\" SYMBOLIC)
")

# Desktop entry, AppStream data and icons, where desktops and software
# centres look for them.
set(data ${PROJECT_SOURCE_DIR}/data)
install(FILES ${data}/${TOOLBOX_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${data}/${TOOLBOX_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${data}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The manual pages (English and Chinese) and the Debian changelog go
# compressed, without a time stamp in the gzip header, so that two builds give
# the same bytes.
set(compressed_dir ${PROJECT_BINARY_DIR}/packaging)
set(compressed)
foreach(pair "data/${TOOLBOX_PACKAGE}.1:${TOOLBOX_PACKAGE}.1.gz"
             "data/${TOOLBOX_PACKAGE}.zh_CN.1:${TOOLBOX_PACKAGE}.zh_CN.1.gz"
             "packaging/changelog:changelog.Debian.gz")
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 source)
    list(GET pair 1 target)
    add_custom_command(OUTPUT ${compressed_dir}/${target}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed_dir}
                       COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${compressed_dir}/${target}
                       DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
    list(APPEND compressed ${compressed_dir}/${target})
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${compressed})
install(FILES ${compressed_dir}/${TOOLBOX_PACKAGE}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${compressed_dir}/${TOOLBOX_PACKAGE}.zh_CN.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man1 RENAME ${TOOLBOX_PACKAGE}.1.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${compressed_dir}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${TOOLBOX_PACKAGE})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${TOOLBOX_PACKAGE})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TOOLBOX_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Talvano Toolbox Maintainers <toolbox@talvano.example>")
set(CPACK_PACKAGE_VENDOR "Talvano")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not say: a Chinese font (without one every caption
# is boxes), xdg-open (without it no link opens), Qt's Chinese translations
# (without them Qt's own buttons and menus are English), libsecret (loaded by
# QtKeychain at run time: the way to the desktop's keyring) and Qt's WebP reader
# (without it the material library refuses WebP pictures). dpkg-shlibdeps adds
# the libraries. Wayland desktops want Qt's Wayland platform.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk | fonts-wqy-microhei, xdg-utils, qt6-translations-l10n, libsecret-1-0, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tv.example/")
# CPack indents the lines after the first and marks the empty one as " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "sales replies, payment links and QR codes for chat sellers
Talvano微商工具箱 is a single-window toolbox for micro-business sellers who
sell to their contacts through QQ and WeChat chats and journals. It shows
and copies canned sales replies, builds payment-request and shop addresses,
rewrites journal texts with the seller's own phrases and footer, and turns
an address into a QR code.

An installed copy keeps its settings in the user's configuration folder.")
# The package's folders are made with the usual modes, whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
