#pragma once

#include "pipedstdio.h"

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// Standard input and output of the driver process, served by the event loop.
// Input is read whenever it arrives and output is queued and written without blocking,
// so a parent that does not read for a while never stops us from reading its requests.
class StdioChannel : public QObject
{
    Q_OBJECT
public:
    explicit StdioChannel(QObject* parent = nullptr);

    void write(const QByteArray& bytes);
    bool outputPending() const;
    void stopReading();

signals:
    void received(const QByteArray& bytes);
    void inputClosed();
    // Emitted when the output queue has been written completely (or cannot be written any more).
    void outputDrained();

private:
    void readInput();
    void writeOutput();

    QSocketNotifier* inputNotifier;
    QSocketNotifier* outputNotifier;
    QByteArray output;
    PipedStdio pipedStdio;
    bool outputBroken = false;
};
