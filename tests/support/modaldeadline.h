#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

// Ends a modal dialog that the test expects to end by itself (on a reply, a time-out or the end
// of the link) once some seconds have passed, so that a broken expectation fails then, with a
// warning that says so, instead of hanging until CTest's time-out. The dialog's exec() then
// returns expired, which no dialog returns by itself.
class ModalDeadline
{
public:
    static constexpr int expired = -1;

    explicit ModalDeadline(QDialog& dialog, int ms = 10000);

    // Ends the dialog now, with a warning that gives the reason.
    static void end(QDialog& dialog, const QString& reason);

private:
    QTimer timer;
};

// The same for each showing of every dialog of type T while this object lives: for the dialogs
// that the code under test makes itself. Once one was ended, the test has failed, and those that
// show after it are ended at once.
template <typename T>
class ModalDeadlines : public QObject
{
public:
    explicit ModalDeadlines(int ms)
        : ms(ms)
    {
        qApp->installEventFilter(this);
    }

    ~ModalDeadlines() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
            return false;
        T* dialog = qobject_cast<T*>(watched);
        if (dialog == nullptr)
            return false;
        auto* timer = dialog->template findChild<QTimer*>(QStringLiteral("modalDeadline"), Qt::FindDirectChildrenOnly);
        if (timer == nullptr) {
            timer = new QTimer(dialog);
            timer->setObjectName(QStringLiteral("modalDeadline"));
            timer->setSingleShot(true);
            // The timer goes with the dialog, the connection with this object.
            QObject::connect(timer, &QTimer::timeout, this, [this, dialog] {
                ModalDeadline::end(*dialog, ended ? QStringLiteral("showed after one that did not end")
                                                  : QStringLiteral("did not end within %1 ms").arg(ms));
                ended = true;
            });
        }
        if (event->type() == QEvent::Show)
            timer->start(ended ? 0 : ms);
        else
            timer->stop();
        return false;
    }

private:
    int ms;
    bool ended = false;
};
