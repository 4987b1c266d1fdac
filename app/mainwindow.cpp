#include "mainwindow.h"
#include "elidedlabel.h"
#include "firstexposesignaler.h"
#include "reportedaction.h"
#include "driver.h"
#include "globals.h"
#include "layouttext.h"
#include "livepage.h"
#include "monitor.h"
#include "powerpage.h"
#include "product.h"
#include "regularfile.h"
#include "scenariopage.h"
#include "scene.h"
#include "scenerylistmodel.h"
#include "settings.h"
#include "unittoolbar.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

const QString placeholderPicture = QStringLiteral(":/img/NULL.png");

} // namespace

MainWindow::MainWindow()
    : QMainWindow(nullptr)
    , ui(new Ui_MainWindow)
    , versionLabel(nullptr)
    , statusLabel(nullptr)
    , infoLabel(nullptr)
    , scene(nullptr)
    , settings(nullptr)
    , driver(driverLink.driver())
    , currentGroup(nullptr)
    , sceneryListModel(nullptr)
    , stopped(true)
    , connectButton(nullptr)
    , connectAction(nullptr)
    , recBreak(false)
    , pageRefresh(this, [this] { updateTabs(); })
    , siteSave(this, [this] { runReported(this, [this] { settings->save(Settings::settings_t::ncb); }); })
    , pageContext(buildPageContext())
{
    ui->setupUi(this);
    // Nothing may refresh a page or send a request before the driver is connected.
    requestPending.store(true);
    livePage = std::make_unique<LivePage>(pageContext, *ui);
    buildNoticeDrain();
    unitToolBar = new UnitToolBar(ui->mainToolBar, ncbs, this);
    connect(unitToolBar, &UnitToolBar::unitClicked, this, &MainWindow::NCB_ButtonClicked);
    connect(unitToolBar, &UnitToolBar::queuedButtonsShown, this, &MainWindow::handleInfosAfterChannels);
    buildStatusBar();
    buildSiteView();
    powerPage = std::make_unique<PowerPage>(pageContext, *ui);
    sceneryListModel = new SceneryListModel(this);
    ui->scenariosList->setModel(sceneryListModel);
    scenarioPage = std::make_unique<ScenarioPage>(pageContext, *ui, scene, sceneryListModel);
    buildConnectButton();
    connectLink();
    connectActions();
    ui->toolBox->setCurrentWidget(ui->scenariosPage);
    since_label_template = ui->pc_since_label->text().toStdString();
}

PageContext MainWindow::buildPageContext()
{
    PageContext context;
    context.window = this;
    context.link = [this] { return driver; };
    context.selectedGroup = [this] { return currentGroup; };
    context.settings = [this] { return settings; };
    context.chooseGroup = [this](int groupId) { on_groupChange(groupId); };
    context.refreshPage = [this] { updateTabs(); };
    context.fetchMode = [this](NCB& unit) { getModeInfo(unit); };
    return context;
}

MainWindow::~MainWindow()
{
    // A window that was never closed still ends its link and forgets the units; the records
    // read at start go with it, so the next window reads them again.
    stop();
    ncbs.infos.clear();
    // Only a window that never shut down still has one; it must not report to a dead window.
    delete monitor;
    delete ui;
    // The scene goes before the view that shows it.
    delete scene;
}

void MainWindow::buildStatusBar()
{
    versionLabel = new QLabel(QLatin1String(Product::name) + QObject::tr(" Version ") + QLatin1String(Product::version));
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    ui->statusBar->addPermanentWidget(versionLabel, 0);
    // The connected text lists every controller; a city's list is cut short, not the window widened.
    statusLabel = new ElidedLabel(QObject::tr("Not connected"));
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    // The stretch gives it the free width of the bar, which its size policy does not claim.
    ui->statusBar->addWidget(statusLabel, 1);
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

void MainWindow::connectActions()
{
    connect(ui->actionExit, &QAction::triggered, this, &MainWindow::exit);
    connect(ui->actionAboutQt, &QAction::triggered, this, &MainWindow::aboutQt);
    connect(ui->actionLive, &QAction::triggered, this, &MainWindow::onDriverLiveAction);
    connect(ui->actionSimulation, &QAction::triggered, this, &MainWindow::onDriverSimulationAction);
    connect(ui->actionConnectDriver, &QAction::triggered, this, &MainWindow::connect_NCB);
    connectSettingsActions();
    connect(connectButton, &QPushButton::clicked, this, &MainWindow::connect_NCB);
    connect(scene, &Scene::groupChange, this, &MainWindow::onMapGroupChange);
    connect(scene, &Scene::groupEdited, this, &MainWindow::on_groupEdited);
    connectControllerActions();
    if (!developerMode)
        ui->menuDeveloper->menuAction()->setVisible(false);
}

void MainWindow::setSettings(QApplication*, Settings* settings)
{
    this->settings = settings;
    setWindowTitle(QStringLiteral("%1 [%2]").arg(QLatin1String(Product::name), QLatin1String(Product::version)));
    scene->setSettings(settings);
    if (!settings->picture.empty())
        showSitePicture(QString::fromStdString(settings->picture));
    restoreLayout();
    if (developerMode && settings->monitorOpen)
        openMonitor();
    ui->mainToolBar->show();
}

// A picture that cannot be read leaves the previous one, so the areas keep their frame.
// False when it could not be read.
bool MainWindow::showSitePicture(const QString& path)
{
    QByteArray bytes;
    const RegularFile::Problem problem = RegularFile::read(path, RegularFile::anySize, bytes);
    // The suffix names the format to try first, as in a load from the path.
    const QByteArray format = QFileInfo(path).suffix().toLatin1();
    QPixmap picture;
    if (problem != RegularFile::Problem::None || !picture.loadFromData(bytes, format.constData())) {
        const QString text = problem == RegularFile::Problem::None
            ? tr("Unable to read the site picture \"%1\"").arg(path)
            : tr("Unable to read the site picture \"%1\": %2").arg(path, RegularFile::reason(problem));
        QMessageBox::warning(this, tr("Warning"), text, QMessageBox::Ok);
        return false;
    }
    sitePixmap = picture;
    scene->setPixmap(&sitePixmap);
    scene->fitInView();
    return true;
}

void MainWindow::restoreLayout()
{
    // An empty text skips its step; bytes that do not decode to a state are refused by Qt.
    if (!settings->winGeometry.empty())
        restoreGeometry(LayoutText::toLayout(settings->winGeometry));
    if (!settings->winState.empty())
        restoreState(LayoutText::toLayout(settings->winState), 0);
    if (!settings->splitterState.empty())
        ui->splitterBox->restoreState(LayoutText::toLayout(settings->splitterState));
}

// A geometry stored on a larger screen, or the form's size on a small or scaled screen, would
// reach past the screen's edges.
void MainWindow::fitIntoScreen()
{
    if (screen() == nullptr || windowHandle() == nullptr || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect available = screen()->availableGeometry();
    // The window's own margins: the widget learns of a frame only when the window moves.
    const QMargins margins = windowHandle()->frameMargins();
    const QSize inside = size().boundedTo(available.marginsRemoved(margins).size());
    const QRect frame = QRect(geometry().topLeft(), inside).marginsAdded(margins);
    const int left = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int top = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    setGeometry(QRect(QPoint(left + margins.left(), top + margins.top()), inside));
}

void MainWindow::shutdown()
{
    stop();
    if (settings == nullptr)
        return;
    // An edit that the stop ended is stored before the window goes; no event loop may follow.
    siteSave.runIfPosted();
    settings->winGeometry = LayoutText::fromLayout(saveGeometry());
    settings->winState = LayoutText::fromLayout(saveState(0));
    settings->splitterState = LayoutText::fromLayout(ui->splitterBox->saveState());
    settings->monitorOpen = monitor != nullptr;
    // Closed before the save, so that a failing save does not leave it as the last window.
    closeMonitorUnreported();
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
    // A window manager frames the window only after its show: fitted now with what is known,
    // and again once the window is on the screen if a frame came meanwhile. Without one the fit
    // stands, and so does any geometry given to the window since.
    if (!fittedIntoScreen) {
        fittedIntoScreen = true;
        fitIntoScreen();
        auto* framed = new FirstExposeSignaler(windowHandle());
        const QMargins fittedMargins = windowHandle()->frameMargins();
        connect(framed, &FirstExposeSignaler::exposed, this, [this, fittedMargins] {
            if (windowHandle()->frameMargins() != fittedMargins)
                fitIntoScreen();
        });
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    // The window closes even when its layout cannot be stored; the user learns why.
    runReported(this, [this] { shutdown(); });
    QMainWindow::closeEvent(event);
}

bool MainWindow::mayClose()
{
    if (endRequested)
        return true;
    const bool confirmed = mayDropScenarioChanges();
    // A request to end that came while the question was open ends the program all the same.
    return confirmed || endRequested;
}

void MainWindow::endOnRequest()
{
    endRequested = true;
    close();
}
