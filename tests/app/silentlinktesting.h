// A main window over a link to a fake driver that reports nothing of its own: the tests hand
// the driver's events to the window directly and take what it queues from its notice queue.
#pragma once

#include "globals.h"
#include "mainwindow.h"
#include "settings.h"
#include "testpaths.h"
#include "windowtesting.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

struct Notice
{
    int type;
    QString text;
    bool operator==(const Notice& other) const { return type == other.type && text == other.text; }
};

inline char* toString(const Notice& notice)
{
    return QTest::toString(QStringLiteral("(%1, %2)").arg(notice.type).arg(notice.text));
}

inline QJsonObject info(const QString& event, const QJsonValue& data = QJsonValue())
{
    return {{"event", event}, {"data", data}};
}

inline QJsonObject indication(int ch, const QJsonValue& ip, const QJsonValue& mac = QJsonArray{1, 2, 3, 4},
                              bool remote = false)
{
    return {{"ch", ch}, {"ip", ip}, {"mac", mac}, {"rm", remote}};
}

inline QStringList buttonStyles(MainWindow& window)
{
    QStringList styles;
    for (QPushButton* button : unitButtons(window))
        styles << button->styleSheet().remove(QStringLiteral("background-color:"));
    return styles;
}

// The info timer's interval while a tick is pending; -1 when none is.
inline int pendingTickInterval(MainWindow& window)
{
    const QTimer* timer = child<QTimer>(window, "infoTimer");
    return timer->isActive() ? timer->interval() : -1;
}

class SilentLinkTest : public WindowTest
{
protected:
    void startSilentLink()
    {
        // As at a program start, which begins without records.
        ncbs.infos.clear();
        settings->load(Settings::settings_t::all);
        settings->driver = TestPaths::fakeDriver().toStdString();
        window->setSettings(qApp, settings.get());
        window->show();
        window->start();
        QVERIFY(window->link() != nullptr);
    }

    QList<Notice> takeNotices()
    {
        QList<Notice> notices;
        while (!window->events().empty()) {
            const Event event = window->events().next();
            notices.append({int(event.type), QString::fromStdString(event.text)});
        }
        return notices;
    }
};
