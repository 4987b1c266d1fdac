#pragma once

#include <QString>

// The folder that holds the running program's file. The suite's literal "./" paths (driver,
// templates, translations, network editor) are meant relative to it, wherever the program
// was started from.
namespace ProgramDirectory {

// Empty when the operating system does not tell.
QString path();
// Makes path() the working directory; false when it is unknown or cannot be entered.
bool enter();

} // namespace ProgramDirectory
