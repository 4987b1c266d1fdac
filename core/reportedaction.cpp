/*
 * Runs an action under a catch-all handler and turns any exception into a modal critical message
 * box, returning which kind of end the action reached.
 */
#include "reportedaction.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <exception>

namespace {

// Every reported action shares these texts, so they have one translation context.
void showFailure(QWidget* parent, const QString& title, const QString& text)
{
    const QString shownTitle = title.isEmpty() ? QCoreApplication::translate("ReportedAction", "Error") : title;
    QMessageBox::critical(parent, shownTitle, text, QMessageBox::Ok);
}

} // namespace

ReportedEnd runReported(QWidget* parent, const std::function<void()>& action, const QString& title,
                        const QString& otherFailureText)
{
    try {
        action();
    } catch (const std::exception& e) {
        // what() is decoded as UTF-8, and the box blocks until it is dismissed, so the result is
        // returned only after the user closes it.
        showFailure(parent, title, QString::fromUtf8(e.what()));
        return ReportedEnd::StandardFailure;
    } catch (...) {
        showFailure(parent, title,
                    otherFailureText.isEmpty() ? QCoreApplication::translate("ReportedAction", "Undefined error")
                                               : otherFailureText);
        return ReportedEnd::OtherFailure;
    }
    return ReportedEnd::Completed;
}
