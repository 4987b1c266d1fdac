// Applies changes in the network editor over and over until it is killed, switching between its
// network and the same with one more port. "--prepare <reference>" writes both into
// <reference>/A.net and <reference>/B.net, and the first one as the network file, then ends;
// "--start" only reads the network as the editor does at its start. Run by scripts/crash-saves.sh.
#include "mainwindow.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool prepare = arguments.value(1) == QLatin1String("--prepare");
    if (prepare && arguments.size() < 3) {
        std::fprintf(stderr, "usage: crash_editorsaves [--prepare <reference folder> | --start]\n");
        return 2;
    }
    MainWindow window(nullptr, [](std::vector<RS232::Serial>&) {});
    if (!window.load())
        return 1;
    if (arguments.value(1) == QLatin1String("--start"))
        return 0;
    const QString added = QStringLiteral("COM8");
    if (prepare) {
        const std::string reference = arguments.at(2).toStdString();
        const bool written = window.save(reference + "/A.net") && window.save(window.getVeltoNCBDataFileName());
        window.addNetworkPort(added, NetworkPortItem::DIRECT, 0);
        return written && window.save(reference + "/B.net") ? 0 : 1;
    }
    auto* apply = window.findChild<QPushButton*>(QStringLiteral("applyButton"));
    for (;;) {
        if (NetworkPortItem* port = window.findNetworkPort(added))
            window.deleteItem(port);
        else
            window.addNetworkPort(added, NetworkPortItem::DIRECT, 0);
        apply->click();
    }
}
