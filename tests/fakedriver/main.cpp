#include "fakedriver.h"

#include <QFile>
#include <QString>

#include <cstdio>

// The script is the file named by FAKEDRIVER_SCRIPT; without one the program only serves
// requests until "quit".
int main()
{
    QStringList script;
    const QString scriptPath = qEnvironmentVariable("FAKEDRIVER_SCRIPT");
    if (!scriptPath.isEmpty()) {
        QFile file(scriptPath);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "fakedriver: cannot read %s\n", qPrintable(scriptPath));
            return 98;
        }
        script = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    }
    return FakeDriver(script).run();
}
