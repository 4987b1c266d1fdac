// A settings file as the store reads it. The first byte picks the section; the rest is the file.
#include "fuzzinput.h"
#include "globals.h"
#include "settings.h"
#include "settingsinput.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Fonts need the GUI application object.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ncbs.infos.clear();
    Settings settings;
    try {
        SettingsInput::load(settings, inputFolder(), data, size);
    } catch (const std::runtime_error&) {
    }
    ncbs.infos.clear();
    return 0;
}
