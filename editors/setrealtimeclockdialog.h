#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QMetaObject>
#include <QPointer>
#include <QUuid>

#include <vector>

class Driver;
class MainWindow;
class QCloseEvent;
class QShowEvent;
class QTimer;
class Ui_SetRealtimeClockDialog;

// Shows the current unit's clock beside the computer's, refreshed about every five seconds,
// and sets the unit's clock to the computer's local time. It sends its own "getRTC" and
// "setRTC" through the driver link and takes only the replies to those requests. Any error of
// the link ends it; the main window tells the user of the error.
class SetRealtimeClockDialog : public QDialog
{
    Q_OBJECT
public:
    enum State { Initial = 0, Reading = 1, SetPending = 2, Writing = 3, Closing = 4, Idle = 5 };

    // Pause between a shown clock and the next reading.
    static constexpr int pollIntervalMs = 5000;
    // Pause before the first reading and after a setting.
    static constexpr int shortPauseMs = 100;

    // driver may be null: exec then shows nothing.
    SetRealtimeClockDialog(MainWindow* mainWindow, Driver* driver);
    ~SetRealtimeClockDialog() override;

    // 0 at once without a link or a current unit; else runs the dialog modally.
    int exec() override;

    // Index 0 = Monday .. 6 = Sunday, translated; "???" for any other index.
    static QString getDayName(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void driver_receive(QJsonObject response);
    void driver_error(QString message, QString id);
    void display_computer_time();
    void ncbTimer_timeout();
    void on_setButton_pressed();

private:
    void read();
    void write();
    void send(const QString& cmd, const QJsonObject& data, State awaiting);
    void read_result(const QJsonObject& reply);
    // True while the reply to the request with this id is awaited.
    bool awaits(const QString& id) const;
    // Forgets the request awaited; true when it was the "setRTC".
    bool endAwaiting();
    void toIdle(int pauseMs);
    void afterSet(bool accepted);
    void onLinkDestroyed();

    Ui_SetRealtimeClockDialog* ui;
    QPointer<Driver> driver;
    QTimer* timer;
    int state;
    // The request awaited; null while none is.
    QUuid awaitedId;
    QString awaitedCommand;
    std::vector<QMetaObject::Connection> connections;
};
