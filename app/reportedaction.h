#pragma once

#include <functional>

class QWidget;

// Runs a user-level action; a failure ends it with an "Error" box on parent instead of escaping
// the slot. What the action applied before it failed stays.
void runReported(QWidget* parent, const std::function<void()>& action);
