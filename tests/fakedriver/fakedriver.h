#pragma once

#include <QByteArray>
#include <QStringList>

// A driver stand-in that does what its script says, one line at a time:
//   out TEXT      write TEXT to standard output     err TEXT   write TEXT to standard error
//   await CMD     read requests until one with "cmd" CMD arrives ("*": any request)
//   sleep MS      wait MS milliseconds without reading
//   exit CODE     end at once with CODE, as a driver does on its own (after "await CMD": while
//                 the window waits for the answer to that request)
//   ignore-quit   from now on "quit" is ignored: only a kill or the end of standard input ends it
//   flood TEXT    write TEXT to standard output over and over until "quit", then exit 0
//   stop-reading  fill standard input to the brim, as requests never taken would, and never read
//                 it again: only a kill, or no reader left on standard output, ends it (exit 0)
// In TEXT, \0 \n \t \\ and \xHH are escapes, and $id, $ch and $request stand for the "id",
// the "ch" and the raw text of the last request read. After the last line it serves requests
// until "quit" or the end of standard input, then exits with code 0.
class FakeDriver
{
public:
    explicit FakeDriver(const QStringList& script);
    int run();

private:
    bool runLine(const QString& line, int& exitCode);
    bool awaitRequest(const QString& command, int& exitCode);
    bool readRequest(QByteArray& request);
    void serveUntilQuit();
    void flood(const QByteArray& bytes);
    static void stopReading();
    QByteArray expand(const QString& text) const;
    static QByteArray unescape(const QByteArray& text);
    static void write(FILE* stream, const QByteArray& bytes);

    QStringList script;
    QByteArray lastRequest;
    QString lastCommand;
    QString lastId;
    QString lastChannel;
    bool ignoreQuit = false;
};
