// The simulator run as a child over its pipes, and the request frames the tests send it.
#pragma once

#include "driverid.h"
#include "testpaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QUuid>
#include <QtTest>

// Shared limit for start-up, each answer and the end of the child.
constexpr int timeoutMs = 15000;

inline QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// The text is wrapped in brackets because QJsonDocument parses only objects and arrays, so scalars
// such as "5" or "\"on\"" can be given on their own.
inline QJsonValue value(const char* json)
{
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

inline QByteArray requestFrame(const QJsonObject& request)
{
    // Requests end with 0x02 and a line feed; frames coming back are split at NUL in readFrames.
    return QJsonDocument(request).toJson(QJsonDocument::Compact) + "\x02\x0a";
}

// Any frame that is not progress, monitor or info counts as an answer, exceptions included.
inline bool isAnswer(const QJsonObject& frame)
{
    return !frame.contains("progress") && !frame.contains("monitor") && !frame.contains("info");
}

// The simulator child (the built one unless another copy is named) with a record of every frame
// it sent. Protocol faults found while reading (a frame that is no JSON, a missing or falling
// "tm", an answer or progress for no pending request, a second answer) are collected in
// `problems`.
class SimProcess
{
public:
    explicit SimProcess(const QString& dataHome, const QString& program = TestPaths::simulator())
        : program(program)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", dataHome);
        process.setProcessEnvironment(environment);
        // The built-in site lists its ports in the locale's collation: in this one "auto" is
        // channel 0, as the tests address it, whatever the locale they run in.
        setLocale("en_US.UTF-8");
        // Frames are only read while an event loop runs, which qWaitFor provides in start(),
        // answerTo() and endedCleanly().
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] { readFrames(); });
    }

    // Before start().
    void setLocale(const QString& locale)
    {
        // Reads back the environment set in the constructor, so XDG_DATA_HOME is kept.
        QProcessEnvironment environment = process.processEnvironment();
        environment.insert("LC_ALL", locale);
        process.setProcessEnvironment(environment);
    }

    ~SimProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(timeoutMs);
        }
    }

    // Starts the child and waits for the end of its start-up: "init_done" or a fatal exception.
    bool start()
    {
        process.start(program, {});
        // qWaitFor spins the event loop, so readFrames keeps filling frames until startedUp() sees
        // the end of start-up.
        return process.waitForStarted(timeoutMs) && QTest::qWaitFor([this] { return startedUp(); }, timeoutMs);
    }

    QString send(QJsonObject request)
    {
        // Ids given by the caller are kept. Otherwise a new UUID is added, which the test can then
        // look up.
        if (!request.contains("id"))
            request.insert("id", QUuid::createUuid().toString());
        const QString id = request.value("id").toString();
        pending.insert(id);
        // Ids stay in sent after their answer, so later exceptions naming them are not taken for
        // problem reports.
        sent.insert(id);
        process.write(requestFrame(request));
        return id;
    }

    // For bytes built by hand. expectedId registers the id the bytes carry, so its answer is not
    // flagged as one for no pending request.
    void writeRaw(const QByteArray& bytes, const QString& expectedId = {})
    {
        if (!expectedId.isEmpty()) {
            pending.insert(expectedId);
            sent.insert(expectedId);
        }
        process.write(bytes);
    }

    QJsonObject answerTo(const QString& id)
    {
        QJsonObject answer;
        // The assignment inside the lambda keeps the last search result. On timeout the answer is
        // empty, a problem is logged, and the caller gets an empty object.
        if (!QTest::qWaitFor([&] { return !(answer = findAnswer(id)).isEmpty(); }, timeoutMs))
            problems << "no answer to " + id;
        return answer;
    }

    QJsonObject call(const QString& cmd, int ch, const QJsonValue& data = QJsonValue::Undefined)
    {
        QJsonObject request{{"cmd", cmd}, {"ch", ch}};
        // Undefined means no "data" key at all, which differs from an explicit null.
        if (!data.isUndefined())
            request.insert("data", data);
        return answerTo(send(request));
    }

    QJsonValue result(const QString& cmd, int ch, const QJsonValue& data = QJsonValue::Undefined)
    {
        return call(cmd, ch, data).value("result");
    }

    QJsonObject findAnswer(const QString& id) const
    {
        // The first answer with the id is returned; a second one was already flagged by check().
        for (const QJsonObject& frame : frames) {
            if (isAnswer(frame) && frame.value("id").toString() == id)
                return frame;
        }
        return {};
    }

    int indexOfAnswer(const QString& id) const
    {
        for (int i = 0; i < frames.size(); ++i) {
            if (isAnswer(frames.at(i)) && frames.at(i).value("id").toString() == id)
                return i;
        }
        return -1;
    }

    QVector<QJsonObject> infos(const QString& event = {}) const
    {
        QVector<QJsonObject> found;
        for (const QJsonObject& frame : frames) {
            const QJsonObject info = frame.value("info").toObject();
            // With no event given, every info is returned. The inner info objects are returned,
            // not the whole frames.
            if (frame.contains("info") && (event.isEmpty() || info.value("event").toString() == event))
                found.append(info);
        }
        return found;
    }

    // The texts of the exceptions about no request, which name an id of the simulator's own.
    QStringList problemReports() const
    {
        QStringList texts;
        for (const QJsonObject& frame : frames) {
            if (isProblemReport(frame))
                texts << frame.value("exception").toString();
        }
        return texts;
    }

    int countFrames(const char* key) const
    {
        return int(std::count_if(frames.begin(), frames.end(), [key](const QJsonObject& f) { return f.contains(key); }));
    }

    // Sends "quit" and tells whether the child then ended normally with exit code 0.
    bool quit()
    {
        process.write(requestFrame({{"cmd", "quit"}}));
        return endedCleanly();
    }

    bool endedCleanly()
    {
        // False after a crash, after a non-zero exit code, or when the child still runs at the
        // timeout.
        return QTest::qWaitFor([this] { return process.state() == QProcess::NotRunning; }, timeoutMs)
               && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QProcess process;
    QVector<QJsonObject> frames;
    QStringList problems;

private:
    bool startedUp() const
    {
        for (const QJsonObject& frame : frames) {
            if (frame.value("info").toObject().value("event").toString() == "init_done")
                return true;
            // A missing "ch" reads as 0, so only an exception with a negative channel ends the
            // start-up wait.
            if (frame.contains("exception") && frame.value("ch").toInt() < 0)
                return true;
        }
        return false;
    }

    void readFrames()
    {
        // buffer keeps an unfinished frame until a later read brings its NUL.
        buffer.append(process.readAllStandardOutput());
        for (int end = buffer.indexOf('\0'); end >= 0; end = buffer.indexOf('\0')) {
            const QByteArray text = buffer.left(end);
            buffer.remove(0, end + 1);
            check(text);
        }
    }

    void check(const QByteArray& text)
    {
        const QJsonDocument document = QJsonDocument::fromJson(text);
        if (!document.isObject()) {
            problems << "not a JSON object: " + QString::fromUtf8(text);
            return;
        }
        const QJsonObject frame = document.object();
        // A missing "tm" becomes -1 and is flagged. lastTm is still set to it, so the next frame
        // is compared with this one even when it was flagged. lastTm starts at 0, so a first frame
        // with a negative tm is flagged too.
        const qint64 tm = qint64(frame.value("tm").toDouble(-1));
        if (!frame.value("tm").isDouble() || tm < lastTm)
            problems << "bad tm: " + QString::fromUtf8(text);
        lastTm = tm;
        const QString id = frame.value("id").toString();
        if (isProblemReport(frame)) {
            // A problem report must carry erc 4096 and no "ch". It is stored but skips the pending
            // checks below.
            if (frame.value("erc").toInt() != 4096 || frame.contains("ch"))
                problems << "problem report that is no plain system error: " + QString::fromUtf8(text);
            frames.append(frame);
            return;
        }
        // Frames without an id skip this check.
        if ((isAnswer(frame) || frame.contains("progress")) && frame.contains("id") && !pending.contains(id))
            problems << "frame for no pending request: " + QString::fromUtf8(text);
        if (isAnswer(frame) && !frame.contains("exception") && !frame.contains("result"))
            problems << "reply without result: " + QString::fromUtf8(text);
        // The id is removed only after the checks above, so a second answer with the same id is
        // then flagged as one for no pending request.
        if (isAnswer(frame))
            pending.remove(id);
        frames.append(frame);
    }

    bool isProblemReport(const QJsonObject& frame) const
    {
        const QString id = frame.value("id").toString();
        // Only exceptions whose id parses as a UUID count here, and only when that UUID is neither
        // Driver_ID nor one the test sent.
        return frame.contains("exception") && !QUuid(id).isNull() && QUuid(id) != Driver_ID && !sent.contains(id);
    }

    const QString program;
    QByteArray buffer;
    QSet<QString> pending;
    QSet<QString> sent;
    qint64 lastTm = 0;
};
