// Linked into every test program: Qt's file dialogs keep their last folder and view in
// QtProject.conf among the user's settings, whose folder Qt looks up once, at its first use of
// settings, so a test's own XDG_CONFIG_HOME would not keep them out of the real user's folder.
// Each test program keeps them in a temporary folder of its own, removed when the program ends.
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace {

void keepQtSettingsInTemporaryFolder()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder for Qt's settings");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, folder.path());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(keepQtSettingsInTemporaryFolder)
