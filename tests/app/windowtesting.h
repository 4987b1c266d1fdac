// Helpers shared by the tests of the main window and the start-up of the program.
#pragma once

#include "filecontent.h"
#include "io_dialog.h"
#include "mainwindow.h"
#include "modaldeadline.h"
#include "namedchild.h"
#include "settings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointF>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidgetAction>
#include <QtTest>

#include <memory>
#include <set>

inline int groupId(int ip0, int ip1, int index)
{
    return ip0 << 16 | ip1 << 8 | index;
}

// A channel as the "channels" event lists it.
inline QJsonObject channel(int number, const QString& port)
{
    return {{"channel", number}, {"port", QJsonObject{{"name", port}}}};
}

// A stored square area of the NCB section for group number groupNo (1..16), left edge at x.
inline QJsonObject areaOf(int groupNo, double x)
{
    QJsonArray polygon;
    for (const auto& corner : {QPointF(x, 100), QPointF(x + 300, 100), QPointF(x + 300, 400), QPointF(x, 400)})
        polygon.append(QJsonObject{{"x", corner.x()}, {"y", corner.y()}});
    return {{"group", groupNo}, {"labelOffset", QJsonObject{{"x", x}, {"y", 100}}}, {"polygon", polygon}};
}

// A stored record of the NCB section.
inline QJsonObject record(int ip0, int ip1, const QJsonArray& areas = {}, const QString& since = QString())
{
    return {{"ip", QJsonArray{ip0, ip1}}, {"since", since}, {"areas", areas}};
}

// Group ids of the areas drawn on the site map.
inline std::set<int> areasOnMap(MainWindow& window)
{
    std::set<int> ids;
    for (QGraphicsItem* item : child<QGraphicsView>(window, "graphicsView")->scene()->items()) {
        if (qgraphicsitem_cast<QGraphicsPolygonItem*>(item))
            ids.insert(item->data(0).toInt());
    }
    return ids;
}

// The NCB buttons of the tool bar, in tool-bar order.
inline QList<QPushButton*> unitButtons(MainWindow& window)
{
    QList<QPushButton*> buttons;
    QToolBar* toolBar = child<QToolBar>(window, "mainToolBar");
    for (QAction* action : toolBar->actions()) {
        auto* widgetAction = qobject_cast<QWidgetAction*>(action);
        auto* button = widgetAction ? qobject_cast<QPushButton*>(toolBar->widgetForAction(widgetAction)) : nullptr;
        if (button && button->objectName() != QLatin1String("connectButton"))
            buttons << button;
    }
    return buttons;
}

inline QStringList buttonTexts(MainWindow& window)
{
    QStringList texts;
    for (QPushButton* button : unitButtons(window))
        texts << button->text();
    return texts;
}

inline QString statusText(MainWindow& window)
{
    return child<QLabel>(window, "statusLabel")->text();
}

// Where the window system puts the mouse over the widget's centre, in its window's coordinates.
inline QPoint inWindow(QWidget* widget)
{
    return widget->mapTo(widget->window(), widget->rect().center());
}

// A fresh main window per test, over data directories of its own that hold the settings files
// of a site with the given NCB records (none at first). Driver children inherit the directories.
class WindowTest : public QObject
{
protected:
    void openWindow()
    {
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        qputenv("XDG_DATA_HOME", home->filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home->filePath(QStringLiteral("config")).toUtf8());
        qunsetenv("FAKEDRIVER_SCRIPT");
        dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        QVERIFY(QDir().mkpath(dataDir));
        writeSite(QJsonArray());
        settings = std::make_unique<Settings>();
        window = std::make_unique<MainWindow>();
        requestDeadlines = std::make_unique<ModalDeadlines<IO_Dialog>>(20000);
    }

    void closeWindow()
    {
        window.reset();
        settings.reset();
        home.reset();
        requestDeadlines.reset();
    }

    void writeSite(const QJsonArray& records)
    {
        writeFile(dataDir + QStringLiteral("/all.cnf"), R"({"timestamp": "1"})");
        writeFile(dataDir + QStringLiteral("/gen.cnf"), R"({"driver": "", "language": "en", "picture": ""})");
        writeFile(dataDir + QStringLiteral("/gui.cnf"), "{}");
        writeFile(dataDir + QStringLiteral("/ncb.cnf"), QJsonDocument(QJsonObject{{"ncbs", records}}).toJson());
    }

    std::unique_ptr<QTemporaryDir> home;
    QString dataDir;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<MainWindow> window;
    // A request of the window that gets no answer fails its test in seconds.
    std::unique_ptr<ModalDeadlines<IO_Dialog>> requestDeadlines;
};
