#include "about.h"

#include "globals.h"
#include "mainwindow.h"
#include "ui_about.h"

#include <QMessageBox>
#include <QMouseEvent>

#include <exception>

About::About(MainWindow* parent)
    : QDialog(parent)
    , ui(new Ui_About)
    , pressCount(0)
{
    ui->setupUi(this);
    ui->textBrowser->setOpenLinks(true);
    ui->textBrowser->setOpenExternalLinks(true);
    ui->textBrowser->setHtml(QStringLiteral("<h2>VeltoZEM Solvane</h2>"
                                            "<table><tr><td>Version:</td><td>3.0.5</td></tr></table>"));
    if (!developerMode) {
        ui->label->installEventFilter(&signaler);
        connect(&signaler, &MouseButtonSignaler::mouseButtonEvent, this, &About::onLogoMouseEvent, Qt::DirectConnection);
    }
}

About::~About()
{
    delete ui;
}

void About::onLogoMouseEvent(QWidget*, QMouseEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return;
    if (++pressCount < pressesToDeveloperMode)
        return;
    developerMode = true;
    // Runs inside an event filter: nothing may leave it as an exception.
    try {
        emit restart();
    } catch (const std::exception& e) {
        QMessageBox::critical(this, tr("Error"), QString::fromUtf8(e.what()), QMessageBox::Ok);
    } catch (...) {
        QMessageBox::critical(this, tr("Error"), tr("Undefined error"), QMessageBox::Ok);
    }
    close();
}
