// A settings file as the store reads it. The first byte picks the section; the rest is the file.
#include "globals.h"
#include "settings.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {
QTemporaryDir* folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Fonts need the GUI application object.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QGuiApplication(*argc, *argv);
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto which = Settings::settings_t(1 + data[0] % 3);
    const char* names[] = {"gen.cnf", "gui.cnf", "ncb.cnf"};
    QFile file(folder->filePath(QLatin1String(names[int(which) - 1])));
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data) + 1, qint64(size - 1));
    file.close();

    ncbs.infos.clear();
    Settings settings;
    try {
        settings.load_direct(folder->path().toStdString(), which);
    } catch (const std::runtime_error&) {
    }
    ncbs.infos.clear();
    return 0;
}
