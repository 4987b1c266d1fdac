#include "driver.h"

#include "driverid.h"
#include "driverprotocol.h"
#include "framedecoder.h"
#include "globals.h"
#include "processendwait.h"
#include "processfailure.h"
#include "signaldelivery.h"

#include <QDebug>
#include <QJsonDocument>
#include <QList>
#include <QMetaMethod>
#include <QPointer>

#include <algorithm>
#include <cstring>

namespace {

// One for the whole program: a receiver that runs a nested event loop must not start a second
// pass over standard output while the first one is still decoding.
bool readyReadStandartOutputLock = false;

// Links whose output notification came while the lock was held. Their bytes got no new
// notification, so they are read as soon as the lock is free again.
QList<QPointer<Driver>>& linksWaitingForOutput()
{
    static QList<QPointer<Driver>> links;
    return links;
}

} // namespace

// Counts how deep the link is inside signals of its child, and tells whether a receiver
// deleted the link meanwhile.
class Driver::ChildSignalScope
{
public:
    explicit ChildSignalScope(Driver* link) : link(link) { ++link->childSignalDepth; }
    ~ChildSignalScope()
    {
        if (link)
            --link->childSignalDepth;
    }
    ChildSignalScope(const ChildSignalScope&) = delete;
    ChildSignalScope& operator=(const ChildSignalScope&) = delete;

    bool linkAlive() const { return !link.isNull(); }

private:
    QPointer<Driver> link;
};

unsigned Driver::madeCount = 0;

Driver::Driver()
{
    ++madeCount;
    requestPending = true;
    inputTimer.setSingleShot(true);
    inputTimer.setInterval(inputWaitMs);
    connect(&inputTimer, &QTimer::timeout, this, &Driver::onInputStalled);
}

void Driver::setInputWaitMs(int ms)
{
    inputTimer.setInterval(ms);
}

unsigned Driver::linksMade()
{
    return madeCount;
}

Driver::~Driver()
{
    if (process)
        shutdown();
}

void Driver::setSimulatorHint(bool shown)
{
    simulatorHint = shown;
}

bool Driver::attach(const std::string& path)
{
    if (process) {
        tellError(tr("Driver already attached"), ownId());
        return false;
    }
    requestPending = true;
    process = new QProcess(this);
    QProcess* child = process;
    connect(child, &QProcess::started, this, &Driver::onStarted, Qt::DirectConnection);
    connect(child, &QProcess::errorOccurred, this, &Driver::onErrorOccurred, Qt::DirectConnection);
    connect(child, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, &Driver::onFinished,
            Qt::DirectConnection);
    connect(child, &QProcess::readyReadStandardOutput, this, &Driver::onReadyReadStandardOutput,
            Qt::DirectConnection);
    connect(child, &QProcess::readyReadStandardError, this, &Driver::onReadyReadStandardError,
            Qt::DirectConnection);
    connect(child, &QProcess::bytesWritten, this, &Driver::onBytesWritten, Qt::DirectConnection);

    QPointer<Driver> alive(this);
    child->start(QString::fromStdString(path), QStringList(), QIODevice::ReadWrite);
    const bool started = alive && process == child && child->waitForStarted(10000);
    // A receiver may have stopped or deleted the link while the child started.
    if (!alive || process != child)
        return false;
    if (started)
        return true;
    qDebug() << "Process didn't start";
    // A program that could not be run was reported with its cause already.
    if (child->error() != QProcess::FailedToStart)
        tellError(tr("Prozess didn't start"), ownId());
    return false;
}

bool Driver::isRunning() const
{
    return process && !stopping && !inputStalled && process->state() == QProcess::Running;
}

void Driver::send(const QJsonObject& request)
{
    QProcess* child = process;
    if (!child || child->state() != QProcess::Running) {
        qDebug() << "Send while driver not running";
        return;
    }
    const QByteArray text = QJsonDocument(request).toJson(QJsonDocument::Compact);
    QPointer<Driver> alive(this);
    emit monitor(QLatin1String("<<TX>>") + QString::fromUtf8(text));
    if (!alive || process != child || !writeFrame(child, text))
        return;
    // Not waited for: the event loop writes the frame out, so a child that has stopped reading
    // cannot stop the windows. The time runs from the first request it leaves waiting.
    if (child->bytesToWrite() > 0 && !inputTimer.isActive())
        inputTimer.start();
}

void Driver::onBytesWritten()
{
    // The child reads: what it has not taken yet gets the whole time again.
    if (stopping || process->bytesToWrite() == 0)
        inputTimer.stop();
    else
        inputTimer.start();
}

void Driver::onInputStalled()
{
    qDebug() << "Driver took no input for" << inputTimer.interval() << "ms";
    inputStalled = true;
    tellStalled();
}

bool Driver::writeFrame(QProcess* child, QByteArray text)
{
    text.append(DriverProtocol::requestEndMark).append(DriverProtocol::requestEnd);
    const qint64 written = child->write(text);
    if (written == text.size())
        return true;
    qDebug() << "Write error:" << written;
    return false;
}

void Driver::shutdown()
{
    if (!process)
        return;
    // Called again from the event loop of the wait below: it returns once the child has gone too.
    if (stopping) {
        awaitEnd(process, quitDeadline);
        return;
    }
    stopping = true;
    inputTimer.stop();
    // Read from here on only to be discarded; past the deadline the reading kills the child,
    // since a child that keeps writing would keep the wait below from ever timing out. A hung
    // child would take "quit" no more than the requests before it: it is killed at once.
    quitDeadline.setRemainingTime(inputStalled ? 0 : quitWaitMs);
    const QDeadlineTimer deadline = quitDeadline;
    QProcess* child = process;
    const bool insideChildSignal = childSignalDepth > 0;
    QPointer<Driver> alive(this);
    // A receiver may delete the link while we wait; the child must outlive that wait.
    child->setParent(nullptr);

    if (child->state() == QProcess::Running) {
        if (!inputStalled)
            sendQuit(child);
        awaitEnd(child, deadline);
    } else {
        qDebug() << "Process immediate terminate";
        child->kill();
        child->terminate();
    }
    endChild(child, insideChildSignal);

    if (alive) {
        process = nullptr;
        stdoutFrame.clear();
        stderrLine.clear();
        stopping = false;
        outputRefused = false;
        inputStalled = false;
    }
}

// Written before the log line, whose receivers may shut down again and wait for the end; and not
// waited for, since the event loop of the wait for the end writes it out.
void Driver::sendQuit(QProcess* child)
{
    const QJsonObject request{{QStringLiteral("cmd"), QLatin1String(DriverProtocol::Cmd::quit)}};
    const QByteArray quit = QJsonDocument(request).toJson(QJsonDocument::Compact);
    writeFrame(child, quit);
    emit monitor(QLatin1String("<<TX>>") + QString::fromUtf8(quit));
}

// The windows go on painting meanwhile; a request to end the program cuts the grace short.
// Static: a receiver may delete the link during the wait.
void Driver::awaitEnd(QProcess* child, QDeadlineTimer deadline)
{
    if (ProcessEndWait::until(*child, deadline) || child->state() == QProcess::NotRunning)
        return;
    qDebug() << "Process didn't finish, kill";
    child->kill();
    child->terminate();
    child->waitForFinished(10000);
}

void Driver::endChild(QProcess* child, bool insideChildSignal)
{
    child->disconnect();
    // Deleting the child inside one of its own signals would pull the object from under Qt.
    if (insideChildSignal)
        child->deleteLater();
    else
        delete child;
}

void Driver::onStarted()
{
    ChildSignalScope scope(this);
    emit monitor(QLatin1String("<<EVENT>>") + tr("Driver started"));
}

void Driver::onErrorOccurred(QProcess::ProcessError processError)
{
    ChildSignalScope scope(this);
    const QString program = process->program();
    const QString text = QLatin1String("<<ERROR>>") + tr("Driver error: ") + program
                         + QStringLiteral(", [Error %1]").arg(int(processError));
    emit monitor(text);
    // A child that the link killed for a broken frame has been reported once already.
    if (scope.linkAlive() && !outputRefused)
        tellError(ProcessFailure::text(processError, program, ProcessFailure::programFile(program), simulatorHint),
                  ownId());
}

void Driver::onFinished(int exitCode, QProcess::ExitStatus status)
{
    ChildSignalScope scope(this);
    inputTimer.stop();
    QProcess* child = process;
    const QString program = child->program();
    const QString text = QLatin1String("<<EVENT>>") + tr("Driver exit: ")
                         + QStringLiteral("[Exit code %1/%2]").arg(exitCode).arg(int(status));
    emit monitor(text);
    const QString cause = status == QProcess::NormalExit
                              ? ProcessFailure::exitText(exitCode, program)
                              : ProcessFailure::text(QProcess::Crashed, program, ProcessFailure::ProgramFile::Present, false);
    // A crash was reported as a process error just before.
    if (exitCode != 0 && status == QProcess::NormalExit && scope.linkAlive() && !outputRefused)
        tellError(cause, ownId());
    // An end that shutdown asked for, or that follows a loss told already, is no news.
    if (scope.linkAlive() && process == child && !stopping && !outputRefused && !inputStalled)
        tellEnded(cause);
}

void Driver::onReadyReadStandardOutput()
{
    if (discardOutput(process))
        return;
    if (readyReadStandartOutputLock) {
        qDebug() << "#### readyReadStandardOutput nested invocation ####";
        if (!linksWaitingForOutput().contains(this))
            linksWaitingForOutput().append(this);
        return;
    }
    readyReadStandartOutputLock = true;
    takeStandardOutput();
    readyReadStandartOutputLock = false;
    // The link may be gone by now: only the static list is touched.
    readWaitingOutput();
}

void Driver::readWaitingOutput()
{
    while (!linksWaitingForOutput().isEmpty()) {
        const QPointer<Driver> link = linksWaitingForOutput().takeFirst();
        if (link && link->process)
            link->onReadyReadStandardOutput();
    }
}

// After "quit", or once the child broke the framing, its output is read and thrown away.
bool Driver::discardOutput(QProcess* child)
{
    if (!stopping && !outputRefused)
        return false;
    child->readAllStandardOutput();
    child->readAllStandardError();
    if (stopping && quitDeadline.hasExpired() && child->state() != QProcess::NotRunning) {
        qDebug() << "Process didn't finish, kill";
        child->kill();
    }
    return true;
}

void Driver::dropOversizedFrame(QProcess* child)
{
    outputRefused = true;
    std::vector<char>().swap(stdoutFrame);
    qDebug() << "Frame exceeds" << maxFrameBytes << "bytes, driver killed";
    child->kill();
    const QString text = tr("The driver sent a frame of more than %1 MB; connection dropped")
                             .arg(maxFrameBytes / (1024 * 1024));
    QPointer<Driver> alive(this);
    emit monitor(QLatin1String("<<ERROR>>: ") + text);
    if (alive)
        tellFatal(text);
}

void Driver::takeStandardOutput()
{
    ChildSignalScope scope(this);
    QProcess* child = process;
    const QByteArray bytes = child->readAllStandardOutput();
    const char* next = bytes.constData();
    const char* const end = next + bytes.size();
    while (next < end) {
        const char* nul = static_cast<const char*>(std::memchr(next, DriverProtocol::messageEnd, std::size_t(end - next)));
        const char* const frameEnd = nul ? nul + 1 : end;
        if (stdoutFrame.size() + std::size_t(frameEnd - next) > maxFrameBytes + 1) {
            dropOversizedFrame(child);
            return;
        }
        stdoutFrame.insert(stdoutFrame.end(), next, frameEnd);
        next = frameEnd;
        if (!nul)
            break;
        onReceive();
        // A receiver that stopped or deleted the link ends the reading: nothing more is reported.
        if (!scope.linkAlive() || process != child)
            return;
        stdoutFrame.clear();
    }
}

void Driver::onReadyReadStandardError()
{
    if (discardOutput(process))
        return;
    const QByteArray bytes = process->readAllStandardError();
    for (const char byte : bytes) {
        if (byte == '\n' || byte == '\0') {
            qDebug() << "Driver STDERR" << QString::fromUtf8(stderrLine.data(), int(stderrLine.size()));
            stderrLine.clear();
        } else {
            stderrLine.push_back(byte);
        }
    }
}

void Driver::onReceive()
{
    // The log line costs more than the parse; it is made only while the traffic is watched.
    const bool watched = isSignalConnected(QMetaMethod::fromSignal(&Driver::monitor));
    const FrameDecoder::Frame frame = FrameDecoder::decode(stdoutFrame.data(), stdoutFrame.size(), watched);
    QPointer<Driver> alive(this);
    switch (frame.kind) {
    case FrameDecoder::Kind::Empty:
        return;
    case FrameDecoder::Kind::NotJson: {
        const auto textEnd = std::find(stdoutFrame.begin(), stdoutFrame.end(), DriverProtocol::messageEnd);
        qDebug() << "Can not parse: <"
                 << QString::fromUtf8(stdoutFrame.data(), int(textEnd - stdoutFrame.begin())) << ">";
        emit monitor(QLatin1String("<<ERROR>>: ") + frame.message);
        if (alive)
            tellError(tr("Json parse error: ") + frame.message, ownId());
        return;
    }
    case FrameDecoder::Kind::Progress:
        tellProgress(frame.percent);
        return;
    case FrameDecoder::Kind::Monitor:
        emit monitor(frame.logLine);
        return;
    case FrameDecoder::Kind::Exception:
        emit monitor(frame.logLine);
        if (alive && frame.fatal)
            tellFatal(frame.message);
        else if (alive)
            tellError(frame.message, frame.id);
        return;
    case FrameDecoder::Kind::Info:
        emit monitor(frame.logLine);
        if (alive && frame.forLink)
            tellInfo(frame.object);
        return;
    case FrameDecoder::Kind::Reply:
        emit monitor(frame.logLine);
        if (alive)
            tellReceive(frame.object);
        return;
    }
}

QString Driver::ownId()
{
    return Driver_ID.toString();
}

void Driver::tellError(const QString& message, const QString& id)
{
    const SignalDelivery delivery("Driver::error");
    emit error(message, id);
}

void Driver::tellFatal(const QString& message)
{
    const SignalDelivery delivery("Driver::fatal");
    emit fatal(message);
}

void Driver::tellReceive(const QJsonObject& response)
{
    const SignalDelivery delivery("Driver::receive");
    emit receive(response);
}

void Driver::tellInfo(const QJsonObject& object)
{
    const SignalDelivery delivery("Driver::info");
    emit info(object);
}

void Driver::tellProgress(int percent)
{
    const SignalDelivery delivery("Driver::progress");
    emit progress(percent);
}

void Driver::tellEnded(const QString& message)
{
    const SignalDelivery delivery("Driver::ended");
    emit ended(message);
}

void Driver::tellStalled()
{
    const SignalDelivery delivery("Driver::stalled");
    emit stalled();
}
