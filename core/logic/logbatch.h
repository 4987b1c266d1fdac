#pragma once

#include "logtrim.h"

#include <QString>
#include <QStringList>

// Lines added to the traffic log in one go, leaving the log as if each had come on its own:
// the log trimmed before every line, and a line after an empty log without a break before it.
class LogBatch
{
public:
    // log is the plain text of the log's document.
    LogBatch(const QString& log, const QStringList& lines, int limit = LogTrim::monitorLimit);

    // How many leading characters of the log go.
    int droppedFromLog() const { return logDropped; }
    // The text that follows what is kept of the log, blocks split by paragraph separators, as
    // QTextCursor::insertText takes it.
    const QString& appended() const { return tail; }
    // Whether trimming dropped anything, of the log or of the lines.
    bool trimmed() const { return anyTrimmed; }

private:
    int logDropped = 0;
    QString tail;
    bool anyTrimmed = false;
};
