// A user who answers the main window's boxes while the driver ends the link under a dialog or a
// request of the window, and, with "Try again?" answered Yes, lets the window go on only once the
// new link is connected.
#pragma once

#include "driver.h"
#include "globals.h"
#include "io_dialog.h"
#include "mainwindow.h"
#include "ncb.h"
#include "powerconsumptiondialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <functional>

// Every box is answered: "Try again?" with the retry answer, the others with Yes where they have
// it, else with their default button. After Yes the next box is a notice of its own, held open
// until the new link is connected: whatever waited on the old link then goes on with the new
// link's units and groups in place, perhaps at the old ones' addresses. Dialogs other than boxes
// and requests that first show after the link ended are recorded and rejected. Nothing is waited
// for without end: a request unanswered or a new link not connected in time is given up and
// recorded.
class LostLinkUser : public QObject
{
public:
    static constexpr int patienceMs = 20000;
    static inline const QString heldNotice = QStringLiteral("held until the new link is connected");

    LostLinkUser(MainWindow& window, QMessageBox::StandardButton retry)
        : window(window)
        , retry(retry)
    {
        connect(&timer, &QTimer::timeout, this, [this] { poll(); });
        timer.start(20);
    }

    bool lost() const { return retried; }
    bool reconnected() const { return released; }

    // "title: text" of every box, in order.
    QStringList boxes;
    // Dialogs first shown after the link ended, by object name; the power table with its rows.
    QStringList dialogsAfterLoss;
    QStringList givenUp;
    // Called with every visible dialog, neither box nor request, while the link has not ended.
    std::function<void(QDialog&)> beforeLoss;
    // Boxes that someone else answers.
    std::function<bool(const QMessageBox&)> leaveOpen;
    // Called with the new link connected, just before the held notice is closed.
    std::function<void()> onReconnect;

private:
    void poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (dialog == nullptr || !dialog->isVisible())
                continue;
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                answer(*box);
            else if (auto* request = qobject_cast<IO_Dialog*>(dialog))
                watch(*request);
            else if (!retried)
                seenBeforeLoss(*dialog);
            else if (!dialog->property("seenBeforeLoss").toBool() && !dialog->property("recorded").toBool())
                reject(*dialog);
        }
    }

    void answer(QMessageBox& box)
    {
        if (box.text() == heldNotice) {
            hold(box);
            return;
        }
        if (box.property("answered").toBool() || (leaveOpen && leaveOpen(box)))
            return;
        box.setProperty("answered", true);
        boxes << box.windowTitle() + QStringLiteral(": ") + box.text();
        if (box.text() == QLatin1String("Try again?")) {
            retried = true;
            if (retry == QMessageBox::Yes) {
                window.events().send(Event::Error, heldNotice.toStdString());
                heldSince.start();
            }
            box.button(retry)->click();
            return;
        }
        QAbstractButton* button = box.button(QMessageBox::Yes);
        if (button == nullptr)
            button = box.defaultButton();
        if (button == nullptr)
            button = box.escapeButton();
        if (button != nullptr)
            button->click();
        else
            box.done(0);
    }

    void hold(QMessageBox& box)
    {
        const bool connected = window.link() != nullptr && currentNCB->channel >= 0;
        if (!connected && heldSince.elapsed() < patienceMs)
            return;
        if (!connected)
            givenUp << QStringLiteral("the new link did not connect");
        boxes << box.windowTitle() + QStringLiteral(": ") + box.text();
        released = connected;
        if (connected && onReconnect)
            onReconnect();
        box.button(QMessageBox::Ok)->click();
    }

    void watch(IO_Dialog& request)
    {
        if (!request.property("watched").toBool()) {
            request.setProperty("watched", true);
            waiting = &request;
            waitingSince.start();
        } else if (waiting == &request && waitingSince.elapsed() > patienceMs) {
            givenUp << QStringLiteral("no answer to \"%1\"").arg(request.windowTitle());
            waiting = nullptr;
            request.reject();
        }
    }

    void seenBeforeLoss(QDialog& dialog)
    {
        dialog.setProperty("seenBeforeLoss", true);
        if (beforeLoss)
            beforeLoss(dialog);
    }

    void reject(QDialog& dialog)
    {
        dialog.setProperty("recorded", true);
        QString seen = dialog.objectName();
        if (auto* table = qobject_cast<PowerConsumptionDialog*>(&dialog))
            seen += QStringLiteral(" with %1 rows").arg(table->findChild<QTableWidget*>("tableWidget")->rowCount());
        dialogsAfterLoss << seen;
        dialog.reject();
    }

    MainWindow& window;
    const QMessageBox::StandardButton retry;
    QTimer timer;
    bool retried = false;
    bool released = false;
    QElapsedTimer heldSince;
    QPointer<IO_Dialog> waiting;
    QElapsedTimer waitingSince;
};

// Plays the user while the link ends under an open dialog of the window: once find() shows it,
// endLink() ends the link, by default by sending the driver the request "boom", on which its
// script ends the link; "Try again?" is answered with retry, and only once the link is gone, or
// the new one connected, is the dialog confirmed.
class LateConfirmation
{
public:
    LateConfirmation(MainWindow& window, QMessageBox::StandardButton retry, std::function<QWidget*()> find,
                     std::function<bool(QWidget*)> confirm, std::function<void()> endLink = {})
        : user(window, retry)
        , window(window)
        , retry(retry)
        , find(std::move(find))
        , confirm(std::move(confirm))
        , endLink(std::move(endLink))
    {
        user.leaveOpen = [this](const QMessageBox& box) { return &box == this->find(); };
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start(20);
    }

    LostLinkUser user;
    bool confirmed = false;

private:
    void poll()
    {
        QWidget* dialog = find();
        if (dialog == nullptr || confirmed)
            return;
        if (!endStarted) {
            if (endLink)
                endLink();
            else
                window.link()->send({{"cmd", "boom"}});
            endStarted = true;
        } else if (linkEnded() && QApplication::activeModalWidget() == dialog) {
            confirmed = confirm(dialog);
        }
    }

    bool linkEnded() const
    {
        if (retry == QMessageBox::No)
            return user.lost() && window.link() == nullptr;
        return user.reconnected() && !requestPending;
    }

    MainWindow& window;
    const QMessageBox::StandardButton retry;
    std::function<QWidget*()> find;
    std::function<bool(QWidget*)> confirm;
    std::function<void()> endLink;
    QTimer timer;
    bool endStarted = false;
};
