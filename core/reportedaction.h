#pragma once

#include <QString>

#include <functional>

class QWidget;

// How a reported action ended.
enum class ReportedEnd { Completed, StandardFailure, OtherFailure };

// Runs a user-level action; a failure ends it with a critical box on parent instead of escaping
// the slot: titled title ("Error" when empty) with the text of a standard exception, or with
// otherFailureText ("Undefined error" when empty) for any other. What the action applied
// before it failed stays.
ReportedEnd runReported(QWidget* parent, const std::function<void()>& action, const QString& title = QString(),
                        const QString& otherFailureText = QString());
