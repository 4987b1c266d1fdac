#include "mainwindow.h"

#include "globals.h"
#include "product.h"
#include "scene.h"
#include "scenerylistmodel.h"
#include "settings.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidgetAction>

#include <exception>

namespace {

// The network configuration editor, started from the Settings menu.
const QString RADMAP = QStringLiteral("./radmap.exe");

const QString placeholderPicture = QStringLiteral(":/img/NULL.png");

QByteArray fromStored(const std::string& base64)
{
    return QByteArray::fromBase64(QByteArray::fromStdString(base64));
}

std::string toStored(const QByteArray& state)
{
    return state.toBase64().toStdString();
}

} // namespace

MainWindow::MainWindow()
    : QMainWindow(nullptr)
    , ui(new Ui_MainWindow)
    , liveTimer(nullptr)
    , infoTimer(nullptr)
    , versionLabel(nullptr)
    , statusLabel(nullptr)
    , infoLabel(nullptr)
    , scene(nullptr)
    , settings(nullptr)
    , sceneryListModel(nullptr)
    , connectButton(nullptr)
    , connectAction(nullptr)
{
    ui->setupUi(this);
    // Nothing may refresh a page or send a request before the driver is connected.
    requestPending.store(true);
    liveTimer = new QTimer(this);
    liveTimer->setSingleShot(true);
    infoTimer = new QTimer(this);
    infoTimer->setSingleShot(true);
    buildStatusBar();
    buildSiteView();
    sceneryListModel = new SceneryListModel(this);
    ui->scenariosList->setModel(sceneryListModel);
    buildConnectButton();
    connectActions();
    ui->toolBox->setCurrentWidget(ui->scenariosPage);
    since_label_template = ui->pc_since_label->text().toStdString();
}

MainWindow::~MainWindow()
{
    delete ui;
    // The scene goes before the view that shows it.
    delete scene;
}

void MainWindow::buildStatusBar()
{
    versionLabel = new QLabel(QLatin1String(Product::name) + QObject::tr(" Version ") + QLatin1String(Product::version));
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    ui->statusBar->addPermanentWidget(versionLabel, 0);
    statusLabel = new QLabel(QObject::tr("Not connected"));
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    ui->statusBar->addWidget(statusLabel, 0);
    infoLabel = new QLabel(QString());
    infoLabel->setObjectName(QStringLiteral("infoLabel"));
    ui->statusBar->addWidget(infoLabel, 0);
}

void MainWindow::buildSiteView()
{
    scene = new Scene(this);
    ui->graphicsView->setScene(scene);
    scene->initView(ui->graphicsView);
    ui->graphicsView->setBackgroundBrush(QBrush(Qt::blue, Qt::SolidPattern));
    sitePixmap.load(placeholderPicture);
    scene->setPixmap(&sitePixmap);
    scene->fitInView();
}

void MainWindow::buildConnectButton()
{
    connectButton = new QPushButton(QStringLiteral("..."), this);
    connectButton->setObjectName(QStringLiteral("connectButton"));
    connectButton->setStyleSheet(QStringLiteral("background-color:MediumSeaGreen"));
    connectAction = new QWidgetAction(ui->mainToolBar);
    connectAction->setDefaultWidget(connectButton);
    ui->mainToolBar->addAction(connectAction);
}

void MainWindow::connectActions()
{
    connect(ui->actionExit, &QAction::triggered, this, &MainWindow::exit);
    connect(ui->actionAboutQt, &QAction::triggered, this, &MainWindow::aboutQt);
    if (!QFileInfo::exists(RADMAP))
        ui->actionNetworkConfiguration->setVisible(false);
    if (!developerMode)
        ui->menuDeveloper->menuAction()->setVisible(false);
}

void MainWindow::setSettings(QApplication*, Settings* settings)
{
    this->settings = settings;
    setWindowTitle(QStringLiteral("%1 [%2]").arg(QLatin1String(Product::name), QLatin1String(Product::version)));
    scene->setSettings(settings);
    if (!settings->picture.empty()) {
        // A picture that does not load leaves the site map empty; nothing is reported.
        sitePixmap.load(QString::fromStdString(settings->picture));
        scene->setPixmap(&sitePixmap);
        scene->fitInView();
    }
    restoreLayout();
    ui->mainToolBar->show();
}

void MainWindow::restoreLayout()
{
    // An empty text skips its step; bytes that do not decode to a state are refused by Qt.
    if (!settings->winGeometry.empty())
        restoreGeometry(fromStored(settings->winGeometry));
    if (!settings->winState.empty())
        restoreState(fromStored(settings->winState), 0);
    if (!settings->splitterState.empty())
        ui->splitterBox->restoreState(fromStored(settings->splitterState));
}

void MainWindow::shutdown()
{
    if (settings == nullptr)
        return;
    settings->winGeometry = toStored(saveGeometry());
    settings->winState = toStored(saveState(0));
    settings->splitterState = toStored(ui->splitterBox->saveState());
    settings->save(Settings::settings_t::gui);
}

void MainWindow::exit()
{
    close();
}

void MainWindow::aboutQt()
{
    QApplication::aboutQt();
}

void MainWindow::on_splitterBox_splitterMoved(int, int)
{
    scene->fitInView();
}

void MainWindow::on_exitButton_pressed()
{
    close();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    scene->fitInView();
}

void MainWindow::showEvent(QShowEvent* event)
{
    scene->fitInView();
    QMainWindow::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The window closes even when its layout cannot be stored; the user learns why.
    try {
        shutdown();
    } catch (const std::exception& e) {
        QMessageBox::critical(this, tr("Error"), QString::fromUtf8(e.what()), QMessageBox::Ok);
    } catch (...) {
        QMessageBox::critical(this, tr("Error"), tr("Undefined error"), QMessageBox::Ok);
    }
    QMainWindow::closeEvent(event);
}
