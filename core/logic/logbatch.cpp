#include "logbatch.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace {

// The lines one after another as the log's document holds them: its plain text, its own text
// with paragraph separators between blocks, and where each line ends.
struct JoinedLines
{
    QString plainText;
    QString documentText;
    std::vector<int> lineEnds;
};

// Characters that the document turns into breaks, or shows as breaks; a carriage return
// before a line feed even merges with it.
bool holdsBreakCharacters(const QStringList& lines)
{
    for (const QString& line : lines) {
        for (const QChar ch : line) {
            switch (ch.unicode()) {
            case u'\r':
            case QChar::LineSeparator:
            case QChar::ParagraphSeparator:
            case 0xfdd0: // the document's frame marks
            case 0xfdd1:
                return true;
            default:
                break;
            }
        }
    }
    return false;
}

// Lines without such characters stand in the document as they are.
JoinedLines joinedAsTheyAre(const QStringList& lines)
{
    JoinedLines joined;
    joined.plainText = lines.join(QLatin1Char('\n'));
    joined.documentText = lines.join(QChar(QChar::ParagraphSeparator));
    joined.lineEnds.reserve(std::size_t(lines.size()));
    int end = -1;
    for (const QString& line : lines) {
        end += 1 + line.size();
        joined.lineEnds.push_back(end);
    }
    return joined;
}

// The others go through a document of their own, which splits and counts their breaks exactly
// as the log's document does.
JoinedLines joinedByDocument(const QStringList& lines)
{
    JoinedLines joined;
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    joined.lineEnds.reserve(std::size_t(lines.size()));
    // One edit block: the cursor then lays out nothing after each line.
    cursor.beginEditBlock();
    for (const QString& line : lines) {
        if (!joined.lineEnds.empty())
            cursor.insertBlock();
        cursor.insertText(line);
        joined.lineEnds.push_back(cursor.position());
    }
    cursor.endEditBlock();
    joined.plainText = document.toPlainText();
    cursor.select(QTextCursor::Document);
    joined.documentText = cursor.selectedText();
    return joined;
}

} // namespace

LogBatch::LogBatch(const QString& log, const QStringList& lines, int limit)
{
    if (lines.isEmpty())
        return;
    const JoinedLines joined = holdsBreakCharacters(lines) ? joinedByDocument(lines) : joinedAsTheyAre(lines);

    // The log, a break and the lines: whatever the trimming keeps is one piece of this text.
    const QString text = log + QLatin1Char('\n') + joined.plainText;
    const int linesFrom = log.size() + 1;
    int start = 0;
    int end = log.size();
    for (std::size_t k = 0; k < joined.lineEnds.size(); ++k) {
        if (end - start > limit) {
            const int dropped = LogTrim::headLength(QStringView(text).mid(start, end - start), limit);
            start += dropped;
            anyTrimmed = anyTrimmed || dropped > 0;
        }
        if (start == end)
            start = linesFrom + (k == 0 ? 0 : joined.lineEnds[k - 1] + 1);
        end = linesFrom + joined.lineEnds[k];
    }

    logDropped = std::min(start, log.size());
    if (start <= log.size())
        tail = QChar(QChar::ParagraphSeparator) + joined.documentText;
    else
        tail = joined.documentText.mid(start - linesFrom);
}
