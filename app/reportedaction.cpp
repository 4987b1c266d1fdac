/*
 * Runs an action and turns any exception it throws into a modal error box, showing the exception's
 * message when it has one.
 */
#include "reportedaction.h"

#include "mainwindow.h"

#include <QMessageBox>

#include <exception>

void runReported(QWidget* parent, const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        QMessageBox::critical(parent, MainWindow::tr("Error"), QString::fromUtf8(e.what()), QMessageBox::Ok);
    } catch (...) {
        QMessageBox::critical(parent, MainWindow::tr("Error"), MainWindow::tr("Undefined error"), QMessageBox::Ok);
    }
}
