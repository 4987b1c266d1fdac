#pragma once

#include <QString>

// Ends the running step with text, already translated and filled in: a standard runtime
// error, which the user-level operation shows (runReported).
[[noreturn]] void fail(const QString& text);
