// A data folder of the simulator's own for each test.
#pragma once

#include "filecontent.h"
#include "simprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Each test gets a data folder of its own, with the driver folder already made.
class DataHome
{
public:
    DataHome() { QDir(dir.path()).mkpath("veltoncb"); }

    QString path() const { return dir.path(); }

    void writeNetwork(const QByteArray& content) const { write("config.net", content); }
    void writeState(const QJsonObject& state) const { write("veltomoc-state.json", QJsonDocument(state).toJson()); }

private:
    void write(const QString& name, const QByteArray& content) const
    {
        writeFile(dir.path() + "/veltoncb/" + name, content);
    }

    QTemporaryDir dir;
};

#ifdef Q_OS_UNIX
// Starts the simulator over home with its output into a FIFO that nobody reads yet. Returns the
// FIFO's read end, opened without blocking, or -1.
inline int startWithUnreadOutput(const DataHome& home, QProcess& process)
{
    const QByteArray fifo = QFile::encodeName(home.path() + "/output");
    if (mkfifo(fifo.constData(), 0600) != 0)
        return -1;
    const int fd = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", home.path());
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QFile::decodeName(fifo));
    process.start(TestPaths::simulator(), {});
    if (!process.waitForStarted(timeoutMs)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads what the FIFO holds now, without waiting, and returns the frames completed so far; an
// unfinished frame stays in pending.
inline QVector<QJsonObject> framesReadFrom(int fd, QByteArray& pending)
{
    char chunk[65536];
    for (ssize_t count; (count = ::read(fd, chunk, sizeof chunk)) > 0;)
        pending.append(chunk, int(count));
    QVector<QJsonObject> frames;
    for (int end = pending.indexOf('\0'); end >= 0; end = pending.indexOf('\0')) {
        frames.append(QJsonDocument::fromJson(pending.left(end)).object());
        pending.remove(0, end + 1);
    }
    return frames;
}
#endif
