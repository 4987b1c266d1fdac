// The Settings, Developer and About menu actions: fonts, label colour, site picture, language,
// the traffic monitor, the About box, the restart and the network configuration editor.
#include "mainwindow.h"
#include "reportedaction.h"

#include "about.h"
#include "filedialog.h"
#include "filedialogfolder.h"
#include "fontchoice.h"
#include "globals.h"
#include "languagechooser.h"
#include "layouttext.h"
#include "monitor.h"
#include "programwait.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "ui_mainwindow.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>

#include <exception>

namespace {

// The network configuration editor.
const QString RADMAP = QStringLiteral("./radmap.exe");

} // namespace

void MainWindow::connectSettingsActions()
{
    connect(ui->actionAboutVelto_ZEM, &QAction::triggered, this, &MainWindow::about);
    connect(ui->actionHeadFont, &QAction::triggered, this, &MainWindow::headerFont);
    connect(ui->actionDataFont, &QAction::triggered, this, &MainWindow::dataFont);
    connect(ui->actionLabelFont, &QAction::triggered, this, &MainWindow::labelFont);
    connect(ui->actionLabelColor, &QAction::triggered, this, &MainWindow::labelColor);
    connect(ui->actionPicture, &QAction::triggered, this, &MainWindow::picture);
    connect(ui->actionLanguage, &QAction::triggered, this, &MainWindow::language);
    if (QFileInfo::exists(RADMAP))
        connect(ui->actionNetworkConfiguration, &QAction::triggered, this, &MainWindow::on_networkConfiguration);
    else
        ui->actionNetworkConfiguration->setVisible(false);
    if (developerMode) {
        connect(ui->actionMonitor, &QAction::triggered, this, &MainWindow::openMonitor);
        connect(ui->actionMonitorFont, &QAction::triggered, this, &MainWindow::monitorFont);
    }
}

// --- Fonts and colour ------------------------------------------------------------------------

void MainWindow::headerFont()
{
    chooseFont(settings->headFont, nullptr);
}

void MainWindow::dataFont()
{
    chooseFont(settings->dataFont, nullptr);
}

void MainWindow::labelFont()
{
    chooseFont(settings->labelFont, [this](const QFont& font) { scene->setLabelFont(font); });
}

void MainWindow::monitorFont()
{
    chooseFont(settings->monitorFont, [this](const QFont& font) {
        if (monitor != nullptr)
            monitor->setMonitorFont(font);
    });
}

// Offers field's font; an accepted choice is applied, stored in field and saved to "gui.cnf".
void MainWindow::chooseFont(QFont& field, const std::function<void(const QFont&)>& apply)
{
    runReported(this, [&] {
        QFontDialog dialog(field, this);
        const QFont offered = dialog.currentFont();
        if (dialog.exec() != QDialog::Accepted)
            return;
        const QFont chosen = dialog.selectedFont();
        const QFont font = FontChoice::toStore(field, offered, chosen, FontChoice::listedWeights(chosen.family()));
        if (apply)
            apply(font);
        field = font;
        settings->save(Settings::settings_t::gui);
    });
}

void MainWindow::labelColor()
{
    runReported(this, [this] {
        const QColor color = QColorDialog::getColor(settings->labelColor, this, tr("Group label color"),
                                                    QColorDialog::ColorDialogOptions());
        if (!color.isValid())
            return;
        scene->setLabelColor(color);
        settings->labelColor = color;
        settings->save(Settings::settings_t::gui);
    });
}

// --- Picture, language and restart -----------------------------------------------------------

void MainWindow::picture()
{
    runReported(this, [this] {
        FileDialog dialog(this, QFileDialog::AcceptOpen, tr("Graphics files (*.png *.gif *.jpg *.bmp)"));
        // Preselecting a picture elsewhere would move the dialog to that picture's folder.
        const QString stored = QString::fromStdString(settings->picture);
        if (QFileInfo(stored).absolutePath() == dialog.directory().absolutePath())
            dialog.selectFile(stored);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        const QString path = dialog.selectedFiles().first();
        FileDialogFolder::remember(path);
        // A file that is no picture would only be refused again at every start.
        if (!showSitePicture(path))
            return;
        settings->picture = path.toStdString();
        settings->save(Settings::settings_t::gen);
        restart();
    });
}

void MainWindow::language()
{
    const std::string chosen = LanguageChooser::getItem().toStdString();
    if (chosen.empty() || chosen == lang)
        return;
    const std::string running = lang;
    const std::string saved = settings->language;
    bool stored = false;
    runReported(this, [&] {
        lang = chosen;
        settings->language = chosen;
        settings->save(Settings::settings_t::gen);
        stored = true;
    });
    if (!stored) {
        // Neither stored nor restarted: the language in effect stays the running one.
        lang = running;
        settings->language = saved;
        return;
    }
    restart();
}

void MainWindow::restart()
{
    // The restart ends the link; declined, the change that asked for it takes effect at the
    // next start.
    if (!mayDropScenarioChanges())
        return;
    QMessageBox::information(this, tr("Restart"), tr("The program restarts now to take the changes into affect"),
                             QMessageBox::Ok);
    // A failed shutdown is told and the run goes on, its link already stopped.
    runReported(this, [this] {
        shutdown();
        QCoreApplication::exit(Startup::restartCode);
    });
}

void MainWindow::about()
{
    About box(this);
    box.setModal(true);
    connect(&box, &About::restart, this, &MainWindow::on_restart);
    box.exec();
}

// The restart waits in the event queue until the About box has closed.
void MainWindow::on_restart()
{
    events().send(Event::Restart, std::string());
}

// --- Traffic monitor -------------------------------------------------------------------------

void MainWindow::openMonitor()
{
    if (monitor == nullptr) {
        monitor = new Monitor(this);
        // A closed monitor is never shown again.
        monitor->setAttribute(Qt::WA_DeleteOnClose);
        monitor->setMonitorFont(settings->monitorFont);
        if (driver != nullptr)
            monitor->connectThread(driver);
        if (!settings->monGeometry.empty())
            monitor->restoreGeometry(LayoutText::toLayout(settings->monGeometry));
    }
    monitor->show();
    monitor->activateWindow();
    settings->monitorOpen = true;
}

void MainWindow::onCloseMonitor()
{
    if (monitor == nullptr)
        return;
    settings->monGeometry = LayoutText::fromLayout(monitor->saveGeometry());
    if (driver != nullptr)
        monitor->disconnectThread(driver);
    monitor = nullptr;
    settings->monitorOpen = false;
}

// Closes the monitor without its close report touching the settings.
void MainWindow::closeMonitorUnreported()
{
    Monitor* open = monitor;
    monitor = nullptr;
    if (open != nullptr)
        open->close();
}

// --- Network configuration editor ------------------------------------------------------------

void MainWindow::on_networkConfiguration()
{
    if (!QFileInfo::exists(RADMAP)) {
        QMessageBox::critical(this, tr("Error"), tr("File not found: \"%1\"").arg(RADMAP), QMessageBox::Ok);
        return;
    }
    // One argument per word, so that a stored language cannot add options of its own.
    const QStringList arguments{QStringLiteral("-l"), QString::fromStdString(settings->language)};
    // Not QProcess::execute: the window would stop painting until the editor ends.
    ProgramWait::run(RADMAP, arguments);
}
