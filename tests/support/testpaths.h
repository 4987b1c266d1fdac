#pragma once

#include <QString>

// Where the build put the run directory (programs, templates, translations) and the test programs,
// and where CTest keeps its logs (a failing test leaves what it saw there).
namespace TestPaths {
inline QString runDir() { return QStringLiteral(VELTO_RUN_DIR); }
inline QString testBinDir() { return QStringLiteral(VELTO_TEST_BIN_DIR); }
inline QString sourceDir() { return QStringLiteral(VELTO_SOURCE_DIR); }
inline QString buildDir() { return QStringLiteral(VELTO_BUILD_DIR); }
inline QString cmake() { return QStringLiteral(VELTO_CMAKE_COMMAND); }
inline QString logDir() { return QStringLiteral(VELTO_TEST_LOG_DIR); }
inline QString simulator() { return runDir() + QStringLiteral("/VeltoMOC.exe"); }
inline QString fakeDriver() { return testBinDir() + QStringLiteral("/fakedriver"); }
inline QString toolBarProbe() { return testBinDir() + QStringLiteral("/toolbarprobe"); }
inline QString networkProbe() { return testBinDir() + QStringLiteral("/networkprobe"); }
}
