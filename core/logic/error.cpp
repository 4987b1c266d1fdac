/*
 * Builds the user text of a driver error code from its absolute value, so a code and its negation
 * read alike, then appends any detail on a new line.
 */
#include "error.h"

#include "driverprotocol.h"

#include <QObject>

QString Error::text(int code, QString detail)
{
    // Negating in unsigned arithmetic keeps the most negative int well defined.
    const unsigned magnitude = code < 0 ? 0u - static_cast<unsigned>(code) : static_cast<unsigned>(code);
    QString result = textOfMagnitude(magnitude);
    // An empty detail adds no line: text(0, QString()) is just "Unknown error".
    if (!detail.isEmpty())
        result += QLatin1Char('\n') + detail;
    return result;
}

QString Error::textOfMagnitude(unsigned magnitude)
{
    namespace Erc = DriverProtocol::Erc;
    switch (magnitude) {
    case 0:
        return QObject::tr("Unknown error");
    case Erc::system:
        return QObject::tr("System error");
    case Erc::badChannel:
        return QObject::tr("Invalid channel number");
    // Two codes share this text.
    case Erc::sendFailed:
    case Erc::sendFailedToo:
        return QObject::tr("Send failed");
    case Erc::readFailed:
        return QObject::tr("Read failed");
    case Erc::missingParameter:
        return QObject::tr("Missing parameter");
    case Erc::unknownCommand:
        return QObject::tr("Command not found");
    case Erc::notConnected:
        return QObject::tr("Not connected");
    case Erc::writeFailed:
        return QObject::tr("Write failed");
    case Erc::jobRunning:
        return QObject::tr("Job running");
    case Erc::jobCanceled:
        return QObject::tr("Job canceled");
    // Any magnitude without a case shows as "Error number" followed by it, so -N and N both show
    // the positive N.
    default:
        return QObject::tr("Error number %1").arg(magnitude);
    }
}
