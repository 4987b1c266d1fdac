#pragma once

#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QUuid>

#include <vector>

class Driver;
class QShowEvent;
class QTimer;
class Ui_IO_Dialog;

// One request to the driver and its reply, run as a small modal progress dialog.
class IO_Dialog : public QDialog
{
    Q_OBJECT
public:
    // id null: a new random request identifier.
    IO_Dialog(QWidget* parent, Driver* driver, const QUuid* id);
    ~IO_Dialog() override;

    void setTitle(QString title);
    // Sets "id" and, where missing, "ch" in request; 1 when the reply was accepted, else 0.
    // timeoutMs 0 means no time-out.
    int transmit(QJsonObject& request, int timeoutMs);

    // How long a transaction runs before its dialog shows.
    static constexpr int showDelayMs = 100;

    // The reply to this transaction; meaningful after transmit returned 1.
    QJsonDocument response;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private slots:
    void receive_slot(QJsonObject reply);
    void error_slot(QString message, QString id);
    void progress_slot(int percent);
    void timeout_slot();

private:
    // Where a dialog shows: the window it centres on, its own size, the screen, and the result.
    struct Placement
    {
        QRect window;
        QSize size;
        QRect screen;
        QPoint position;
        bool operator==(const Placement& other) const
        {
            return window == other.window && size == other.size && screen == other.screen && !screen.isNull();
        }
    };
    Placement placementNow() const;
    static Placement& lastPlacement();

    void waitBeforeShowing();
    void connectLink();
    void disconnectLink();
    void startTimeout(int timeoutMs);
    void onLinkDestroyed();
    bool isOtherRequest(const QString& errorId) const;

    Ui_IO_Dialog* ui;
    // Guarded: a receiver of the link's signals may delete the link while the dialog waits.
    QPointer<Driver> driver;
    QUuid id;
    // The channel the request went to; "cancel" goes there too.
    int channel = -1;
    // Children of the dialog, made at their first use.
    QTimer* timeoutTimer = nullptr;
    QTimer* activateTimer = nullptr;
    std::vector<QMetaObject::Connection> linkConnections;
    // Set by the first accept, reject or close of a transaction; later ones change nothing.
    bool ended = false;
};
