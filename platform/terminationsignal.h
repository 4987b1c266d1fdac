#pragma once

#include <QObject>

class QSocketNotifier;

// Turns a request from outside to end the process (SIGTERM) into a Qt signal on the thread
// that built this object, so the program can shut down as after a close of its window.
// One object at a time; the default handling returns when it is destroyed.
class TerminationSignal : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

    // True once the request reached the object that lives now, already while the signal that
    // announces it waits to be delivered, so that a wait running or starting meanwhile can cut
    // itself short.
    static bool arrived();

signals:
    void received();

private:
    void drain();

    QSocketNotifier* notifier;
};
