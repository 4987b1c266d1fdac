/*
 * Builds the About dialog and, while developer mode is off, counts presses on the logo label
 * through an event filter; the press that reaches pressesToDeveloperMode switches developer mode
 * on, emits restart and closes the dialog.
 */
#include "about.h"

#include "globals.h"
#include "mainwindow.h"
#include "reportedaction.h"
#include "ui_about.h"

#include <QMouseEvent>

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
    // In developer mode no filter is installed, so presses never reach the counter.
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
    // Pre-incremented: with pressesToDeveloperMode at 10, presses 1 to 9 return here and the tenth
    // goes on.
    if (++pressCount < pressesToDeveloperMode)
        return;
    developerMode = true;
    // Runs inside an event filter: nothing may leave it as an exception.
    runReported(this, [this] { emit restart(); });
    close();
}
