#pragma once
// The file dialog of reply packs: Qt's own, so that it is Chinese everywhere
// (its labels, and sizes and dates written the Chinese way) whatever the
// desktop and the process's locale. It opens in the folder used last, kept in
// 配置.ini, or else in the user's home folder: never in the program's folder,
// which an installed copy cannot write.
#include <QString>

#include "host/host_services.hpp"

class QWidget;

// The chosen file (to write when saving, to read otherwise); empty when the
// seller changed her mind.
QString choose_pack_file(QWidget* parent, HostServices& host, bool saving);
