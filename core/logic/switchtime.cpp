#include "switchtime.h"

#include <ctime>
#include <string>

namespace SwitchTime {

QString clockText(const QString& time)
{
    const std::string text = time.toStdString();
    // Zeroed, so any field that strptime leaves unset reads as 0.
    std::tm parsed{};
    if (::strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &parsed) == nullptr)
        return QStringLiteral("???");
    return QString::asprintf("%02d:%02d:%02d", parsed.tm_hour, parsed.tm_min, parsed.tm_sec);
}

} // namespace SwitchTime
