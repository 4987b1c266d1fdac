#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file with new bytes so that it holds either all of them or, after a failure, its
// previous content: the bytes go to a temporary file beside it that is renamed over it only when
// every byte was written. Where the folder refuses the temporary file, an existing file is
// rewritten in place and its previous bytes are put back when the new ones do not all fit.
namespace WholeFileWriter {

// Text files take the platform's line ends, as a file opened in text mode would.
enum class LineEnds { AsGiven, Native };

// False when the file could not be written whole; reason, when given, gets the system's reason.
bool write(const QString& path, const QByteArray& bytes, QString* reason = nullptr,
           LineEnds lineEnds = LineEnds::AsGiven);

}
