#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Replaces a file with new bytes so that it holds either all of them or, after a failure, its
// previous content: the bytes go to a temporary file beside it that is renamed over it only when
// every byte was written. Where the folder refuses the temporary file or the rename, an existing
// file is rewritten in place, and only once the room for every new byte has been made.
// A written file takes with it the temporary files that killed writes of it left beside it.
namespace WholeFileWriter {

// Text files take the platform's line ends, as a file opened in text mode would.
enum class LineEnds { AsGiven, Native };

struct Result
{
    bool written = false;
    // False when the file could not even be opened for writing.
    bool opened = false;
    // Why the file was not written, in the user's language; empty when it was.
    QString reason;
};

Result write(const QString& path, const QByteArray& bytes, LineEnds lineEnds = LineEnds::AsGiven);

// Why a write failed with this errno, in the words of Result::reason.
QString reasonFor(int error);

// Writes every byte at offset, whatever the file's position; false with errno set when not all of
// them could be written.
bool writeAll(int fd, const char* data, qint64 size, qint64 offset);

// Which temporary files removeLeftovers() takes.
enum class LeftoverWriters {
    // Those of writers that no longer run: other processes may be writing the files meanwhile.
    Ended,
    // All of them: the caller is the only process that writes the files.
    Any
};

// Removes the temporary files that writes of the named files in folder left there when their
// process was killed before the rename: only files of this writer's naming, beside those files.
void removeLeftovers(const QString& folder, const QStringList& fileNames, LeftoverWriters writers);

} // namespace WholeFileWriter
