// The network editor's window over a data folder of its own, with serial ports of our choosing.
#pragma once

#include "filecontent.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "namedchild.h"
#include "networkdeviceitem.h"
#include "serial.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Serial ports as the enumeration gives them: name and description.
using PortList = std::vector<std::pair<std::string, std::string>>;

// Captured by value, the list outlives the caller's; each call empties ports first, so repeated
// enumerations never pile up entries.
inline MainWindow::PortLister portsOf(const PortList& list)
{
    return [list](std::vector<RS232::Serial>& ports) {
        ports.clear();
        for (const auto& port : list)
            ports.emplace_back(port.first, port.second);
    };
}

const PortList noPorts;
Q_DECLARE_METATYPE(PortList)

const PortList oneAdapter{{"COM5", "Silicon Labs CP210x USB to UART Bridge"}};

inline QTreeWidget* treeOf(QWidget& window)
{
    return child<QTreeWidget>(window, "treeWidget");
}

inline QAction* actionOf(QWidget& window, const char* name)
{
    return child<QAction>(window, name);
}

inline void press(QWidget& window, const char* button)
{
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

inline NetworkPortItem* portNamed(QWidget& window, const QString& name)
{
    // Only top-level rows whose column-0 text equals name exactly are searched; the first match
    // wins, and a row that is not a NetworkPortItem yields nullptr.
    const QList<QTreeWidgetItem*> found = treeOf(window)->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : dynamic_cast<NetworkPortItem*>(found.first());
}

// "COM3/4" is device 4 of COM3, "COM3" the port, "" no selection.
inline QTreeWidgetItem* itemAt(QWidget& window, const QString& where)
{
    if (where.isEmpty())
        return nullptr;
    const QStringList parts = where.split(QLatin1Char('/'));
    NetworkPortItem* port = portNamed(window, parts.at(0));
    if (port == nullptr || parts.size() == 1)
        return port;
    // A device part that is not a number converts to 0, so "COM3/x" asks the port for device 0.
    return port->find_device(parts.at(1).toInt());
}

inline void select(QWidget& window, const QString& where)
{
    QTreeWidget* tree = treeOf(window);
    // Clearing first means an empty or unmatched where leaves no item selected instead of the
    // previous one.
    tree->clearSelection();
    if (QTreeWidgetItem* item = itemAt(window, where))
        tree->setCurrentItem(item);
}

class EditorFixture
{
public:
    EditorFixture()
        : home(std::make_unique<QTemporaryDir>())
    {
        // Set before open() can build a window, so the data location derived from XDG_DATA_HOME
        // lies inside home, where networkFile() expects the editor's file.
        qputenv("XDG_DATA_HOME", home->filePath(QStringLiteral("data")).toUtf8());
    }

    QString networkFile() const { return home->filePath(QStringLiteral("data/veltoncb/config.net")); }

    QString path(const QString& name) const { return home->filePath(name); }

    void writeNetwork(const QByteArray& bytes) const { writeFile(networkFile(), bytes); }

    QByteArray network() const { return fileBytes(networkFile()); }

    // A window as the program builds it, before its start-up read.
    MainWindow& open(const PortList& ports = noPorts)
    {
        // The new window replaces and destroys any previous one, so references returned by an
        // earlier open() dangle.
        window = std::make_unique<MainWindow>(nullptr, portsOf(ports));
        return *window;
    }

    // A shown window that has read network from its network file.
    MainWindow& openLoaded(const QByteArray& network, const PortList& ports = noPorts)
    {
        writeNetwork(network);
        MainWindow& loaded = open(ports);
        // A failed start-up read stops the whole test program through qFatal rather than failing
        // one check.
        if (!loaded.load())
            qFatal("network not loaded");
        loaded.show();
        return loaded;
    }

    // Declared before window, home is destroyed after it, so the folder still exists while the
    // window is torn down.
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<MainWindow> window;
};
