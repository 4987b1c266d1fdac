/*
 * Turns a driver error code into readable text and shows messages in a critical box; a code and
 * its negation give the same text.
 */
#include "error.h"

#include <QMessageBox>
#include <QObject>

QString Error::text(int code, QString detail)
{
    // Negating in unsigned arithmetic keeps the most negative int well defined.
    const unsigned magnitude = code < 0 ? 0u - static_cast<unsigned>(code) : static_cast<unsigned>(code);
    // Text(-4097, "ch 3") gives "Invalid channel number", then a newline and "ch 3"; an empty
    // detail adds no newline.
    QString result = textOfMagnitude(magnitude);
    if (!detail.isEmpty())
        result += QLatin1Char('\n') + detail;
    return result;
}

QString Error::textOfMagnitude(unsigned magnitude)
{
    switch (magnitude) {
    case 0:
        return QObject::tr("Unknown error");
    case 4096:
        return QObject::tr("System error");
    case 4097:
        return QObject::tr("Invalid channel number");
    case 4098:
    case 4106:
        return QObject::tr("Send failed");
    case 4099:
        return QObject::tr("Read failed");
    case 4100:
        return QObject::tr("Missing parameter");
    case 4101:
        return QObject::tr("Command not found");
    case 4104:
        return QObject::tr("Not connected");
    case 4105:
        return QObject::tr("Write failed");
    case 4107:
        return QObject::tr("Job running");
    case 4108:
        return QObject::tr("Job canceled");
    default:
        // Codes without a text of their own show their magnitude, so -5000 reads "Error number
        // 5000".
        return QObject::tr("Error number %1").arg(magnitude);
    }
}

void Error::showError(QWidget* parent, QString text)
{
    QMessageBox::critical(parent, QObject::tr("Information"), text, QMessageBox::Ok);
}
