#pragma once

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <string>
#include <vector>

// The link to the driver program: runs it as a child process, writes requests to its standard
// input and turns the NUL-terminated JSON frames of its standard output into signals.
// A receiver may shut the link down or delete it from inside any of its signals.
class Driver : public QObject
{
    Q_OBJECT
public:
    Driver();
    ~Driver() override;

    bool attach(const std::string& path);
    // Whether a missing program's error names the way back to the simulator: not for the
    // simulator itself. Off unless set.
    void setSimulatorHint(bool shown);
    void send(const QJsonObject& request);
    void shutdown();
    // True while the child runs and takes its input, so a request can reach it.
    bool isRunning() const;
    // How many links this program has made: a request that ends after a new one was made
    // must not free the requests of that link, which is still starting.
    static unsigned linksMade();
    // Decodes the frame held in stdoutFrame; called by the standard-output handler only.
    void onReceive();

    std::string name;
    std::string version;

    // Far above any real reply: a driver that never ends its frame must not eat all memory.
    static constexpr std::size_t maxFrameBytes = 64 * 1024 * 1024;
    // How long shutdown waits for the child to end after "quit", with the event loop running.
    static constexpr int quitWaitMs = 30000;
    // How long the child may leave written requests untaken before it counts as hung.
    static constexpr int inputWaitMs = 30000;
    // A shorter time for this link: tests cannot sit out inputWaitMs for every stall they show.
    void setInputWaitMs(int ms);

signals:
    void error(QString message, QString id);
    void fatal(QString message);
    void receive(const QJsonObject& response);
    void info(const QJsonObject& info);
    void monitor(QString data);
    void progress(int percent);
    // The child ended without being asked to; message tells how. Nothing reaches it any more.
    void ended(QString message);
    // The child took none of its input for inputWaitMs: it is hung, and is killed when the link
    // shuts down instead of being asked to end.
    void stalled();

private:
    class ChildSignalScope;

    static unsigned madeCount;

    static bool writeFrame(QProcess* child, QByteArray text);
    void sendQuit(QProcess* child);
    static void awaitEnd(QProcess* child, QDeadlineTimer deadline);
    void onStarted();
    void onErrorOccurred(QProcess::ProcessError processError);
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onBytesWritten();
    void onInputStalled();
    void onReadyReadStandardOutput();
    void onReadyReadStandardError();
    void takeStandardOutput();
    bool discardOutput(QProcess* child);
    void dropOversizedFrame(QProcess* child);
    static void endChild(QProcess* child, bool insideChildSignal);
    static void readWaitingOutput();
    static QString ownId();
    // Each signal is emitted inside a SignalDelivery that names it.
    void tellError(const QString& message, const QString& id);
    void tellFatal(const QString& message);
    void tellReceive(const QJsonObject& response);
    void tellInfo(const QJsonObject& object);
    void tellProgress(int percent);
    void tellEnded(const QString& message);
    void tellStalled();

    QProcess* process = nullptr;
    std::vector<char> stdoutFrame;
    std::vector<char> stderrLine;
    // How deep the link is inside signals of its child; the child is then deleted later.
    int childSignalDepth = 0;
    bool stopping = false;
    // Set once the child broke the framing: nothing more of its output is decoded.
    bool outputRefused = false;
    QDeadlineTimer quitDeadline;
    // Runs while written requests wait for the child to take them; restarted whenever it takes some.
    QTimer inputTimer;
    bool inputStalled = false;
    bool simulatorHint = false;
};
