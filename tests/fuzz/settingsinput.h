// One input of the settings harness. The first byte names the section as the seeds write it,
// '1' gen, '2' gui, '3' ncb; the rest is that section's file, read by the store.
#pragma once

#include "settings.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

namespace SettingsInput {

inline Settings::settings_t sectionOf(std::uint8_t selector)
{
    // '1' % 3 is 1 (gen), '2' % 3 is 2 (gui), '3' % 3 is 0 (ncb).
    const int section = selector % 3;
    return Settings::settings_t(section == 0 ? 3 : section);
}

// Writes the input's file into folder and loads its section into settings; throws what the
// store throws. False when the input is empty or the file cannot be written.
inline bool load(Settings& settings, const QString& folder, const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return false;
    const Settings::settings_t which = sectionOf(data[0]);
    const char* names[] = {"gen.cnf", "gui.cnf", "ncb.cnf"};
    QFile file(QDir(folder).filePath(QLatin1String(names[int(which) - 1])));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(reinterpret_cast<const char*>(data) + 1, qint64(size - 1));
    file.close();
    settings.load_direct(folder.toStdString(), which);
    return true;
}

} // namespace SettingsInput
