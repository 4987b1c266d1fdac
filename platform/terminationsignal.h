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

signals:
    void received();

private:
    void drain();

    QSocketNotifier* notifier;
};
