#include "mainwindow.h"
#include "actiontarget.h"
#include "elidedlabel.h"
#include "failure.h"
#include "firstexposesignaler.h"
#include "reportedaction.h"
#include "driver.h"
#include "driverevents.h"
#include "globals.h"
#include "group.h"
#include "layouttext.h"
#include "monitor.h"
#include "product.h"
#include "regularfile.h"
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
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidgetAction>
#include <QWindow>

#include <algorithm>
#include <exception>

namespace {

const QString placeholderPicture = QStringLiteral(":/img/NULL.png");

const char liveDriver[] = "./VeltoNCB.exe";
const char simulationDriver[] = "./VeltoMOC.exe";

const QString linkStoppedStyle = QStringLiteral("background-color:MediumSeaGreen");
const QString linkWaitingStyle = QStringLiteral("background-color:yellow");
const QString linkConnectedStyle = QStringLiteral("background-color:Tomato");

// A notice about an info object that could not be handled is shown this much later.
constexpr int failedInfoDelayMs = 100;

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
    , driver(nullptr)
    , currentGroup(nullptr)
    , sceneryListModel(nullptr)
    , eventQueue(this)
    , stopped(true)
    , connectButton(nullptr)
    , connectAction(nullptr)
    , recBreak(false)
{
    ui->setupUi(this);
    // Nothing may refresh a page or send a request before the driver is connected.
    requestPending.store(true);
    liveTimer = new QTimer(this);
    liveTimer->setObjectName(QStringLiteral("liveTimer"));
    liveTimer->setSingleShot(true);
    infoTimer = new QTimer(this);
    infoTimer->setObjectName(QStringLiteral("infoTimer"));
    infoTimer->setSingleShot(true);
    unitToolBar = new UnitToolBar(ui->mainToolBar, ncbs, this);
    connect(unitToolBar, &UnitToolBar::unitClicked, this, &MainWindow::NCB_ButtonClicked);
    connect(unitToolBar, &UnitToolBar::queuedButtonsShown, this, &MainWindow::handleInfosAfterChannels);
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

void MainWindow::buildConnectButton()
{
    connectButton = new QPushButton(QStringLiteral("..."), this);
    connectButton->setObjectName(QStringLiteral("connectButton"));
    connectButton->setStyleSheet(linkStoppedStyle);
    connectAction = new QWidgetAction(ui->mainToolBar);
    connectAction->setDefaultWidget(connectButton);
    ui->mainToolBar->addAction(connectAction);
}

void MainWindow::connectActions()
{
    // The live page only looks at whether the timer runs.
    connect(liveTimer, &QTimer::timeout, this, [] {});
    connect(infoTimer, &QTimer::timeout, this, &MainWindow::on_infoTimer);
    connect(ui->actionExit, &QAction::triggered, this, &MainWindow::exit);
    connect(ui->actionAboutQt, &QAction::triggered, this, &MainWindow::aboutQt);
    connect(ui->actionLive, &QAction::triggered, this, &MainWindow::onDriverLiveAction);
    connect(ui->actionSimulation, &QAction::triggered, this, &MainWindow::onDriverSimulationAction);
    connect(ui->actionConnectDriver, &QAction::triggered, this, &MainWindow::connect_NCB);
    connectSettingsActions();
    connect(connectButton, &QPushButton::clicked, this, &MainWindow::connect_NCB);
    connect(scene, &Scene::groupChange, this, &MainWindow::on_groupChange);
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
    const RegularFile::Problem problem = RegularFile::read(path, bytes);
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

// --- Driver connection -----------------------------------------------------------------------

void MainWindow::start()
{
    stop();
    // The old link's end ran the event loop; a program asked to end meanwhile starts no link.
    if (endRequested)
        return;
    // After a failed load the driver text is the built-in default, never a program to run.
    if (settings == nullptr || !settings->hasDriver()) {
        QMessageBox::critical(this, tr("Error"), tr("No driver configured"), QMessageBox::Ok);
        setCursor(Qt::ArrowCursor);
        return;
    }
    // A failed start leaves the queue running: the link's own notice tells why it failed.
    bool attached = false;
    runReported(this, [&] { attached = attachLink(); }, QString(), tr("Unable to etablish connection with NCB"));
    if (!attached)
        dropFailedLink();
}

bool MainWindow::attachLink()
{
    stopped = false;
    ui->actionConnectDriver->setEnabled(false);
    makeLink();
    if (!driver->attach(settings->driver))
        return false;
    statusLabel->setText(tr("Waiting for connection"));
    setCursor(Qt::WaitCursor);
    connectButton->setStyleSheet(linkWaitingStyle);
    return true;
}

// The only place a link is made.
void MainWindow::makeLink()
{
    driver = new Driver;
    if (monitor != nullptr)
        monitor->connectThread(driver);
    connect(driver, &Driver::info, this, &MainWindow::on_info);
    connect(driver, &Driver::error, this, &MainWindow::on_error);
    connect(driver, &Driver::fatal, this, &MainWindow::on_fatal);
}

// The only place a link is deleted; a transaction waiting on it sees it go and ends as failed.
void MainWindow::deleteLink()
{
    delete driver;
    driver = nullptr;
}

void MainWindow::dropFailedLink()
{
    if (driver != nullptr) {
        if (monitor != nullptr)
            monitor->disconnectThread(driver);
        deleteLink();
        showStopped();
    }
    setCursor(Qt::ArrowCursor);
}

void MainWindow::showStopped()
{
    ui->actionConnectDriver->setEnabled(true);
    ui->actionConnectDriver->setText(tr("Connect Driver"));
    connectButton->setStyleSheet(linkStoppedStyle);
}

void MainWindow::stop()
{
    setCursor(Qt::ArrowCursor);
    stopped = true;
    infoTimer->stop();
    showStopped();
    // Nothing of the ending link is handled while it ends.
    unitToolBar->dropQueuedButtons();
    infosAfterChannels.clear();
    if (driver != nullptr) {
        const QPointer<Driver> link = driver;
        driver->shutdown();
        // The shutdown waits with the event loop running: a stop meanwhile did the rest, and a
        // link started after it is not this one's to end.
        if (link.isNull())
            return;
        driver->disconnect(this);
        deleteLink();
    }
    statusLabel->setText(QObject::tr("Not connected"));
    infoLabel->clear();
    ui->liveIP1->clear();
    ui->liveIP2->clear();
    unitToolBar->removeButtons();
    forgetCurrentGroup();
    unlinkNCB_Info();
    ncbs.byChannel.clear();
    ncbs.byAddress.clear();
    ncbs.units.clear();
    // The records stay: the next link uses them unless "ncb.cnf" changed meanwhile.
    currentNCB = &NCB::Null;
    // With no unit left this empties the group fields and the scenario list.
    on_groupChange(-1);
    clearPowerConsumption();
    clearLive();
}

// The current group is about to be destroyed with its unit: the map and the window let go of it.
void MainWindow::forgetCurrentGroup()
{
    if (currentGroup == nullptr)
        return;
    scene->setSelectGroup(Group::idOf(currentGroup->channel, currentGroup->index), false);
    currentGroup = nullptr;
}

void MainWindow::connect_NCB()
{
    if (driver == nullptr) {
        start();
        return;
    }
    // Asked once: a disconnect that loses scenario changes says so instead.
    QString question = scenarioChangesQuestion();
    if (question.isEmpty())
        question = tr("Do you really want to disconnect the NCB?");
    if (QMessageBox::question(this, tr("Enquiry"), question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        stop();
}

void MainWindow::onDriverLiveAction()
{
    chooseDriver(liveDriver, "./VeltoNCB");
}

void MainWindow::onDriverSimulationAction()
{
    chooseDriver(simulationDriver, std::string());
}

void MainWindow::chooseDriver(const std::string& path, const std::string& pathAfterFailure)
{
    // The switch ends the link as a disconnect does; declined, the link and the setting stay.
    if (!mayDropScenarioChanges())
        return;
    const ReportedEnd end = runReported(this, [&] {
        settings->driver = path;
        start();
        settings->save(Settings::settings_t::gen);
    }, QString(), QStringLiteral("Undefined error"));
    if (end == ReportedEnd::StandardFailure)
        settings->driver = pathAfterFailure;
    else if (end == ReportedEnd::OtherFailure)
        settings->driver.clear();
}

// --- Driver events ---------------------------------------------------------------------------

void MainWindow::on_info(const QJsonObject& info)
{
    if (unitToolBar->buttonsQueued()) {
        infosAfterChannels.push_back(info);
        return;
    }
    ui->mainToolBar->show();
    // Delaying the tick would postpone notices that already wait.
    const bool nothingWaited = eventQueue.empty();
    try {
        if (dispatchInfo(info))
            return;
    } catch (const std::exception& e) {
        setCursor(Qt::ArrowCursor);
        eventQueue.send(Event::Error, e.what());
    } catch (...) {
        setCursor(Qt::ArrowCursor);
        eventQueue.send(Event::Error, "...");
    }
    if (nothingWaited)
        restartInfoTimer(failedInfoDelayMs);
}

// False when the info object could not be handled; a notice about it is queued then.
bool MainWindow::dispatchInfo(const QJsonObject& info)
{
    if (!info.contains(QLatin1String("event"))) {
        eventQueue.send(Event::Warning, tr("Received info event without event type").toStdString());
        return false;
    }
    const QString event = info.value(QLatin1String("event")).toString();
    const QJsonValue data = info.value(QLatin1String("data"));
    if (event == QLatin1String("greeter")) {
        onGreeterEvent(data);
    } else if (event == QLatin1String("connect_indication")) {
        onConnectIndicationEvent(data);
    } else if (event == QLatin1String("channels")) {
        onChannelsEvent(data);
    } else if (event == QLatin1String("init_done")) {
        onInitDoneEvent(data);
        linkNCB_Info();
    } else if (event == QLatin1String("indication")) {
        onIndicationEvent(data);
    } else {
        eventQueue.send(Event::Warning, tr("Received event with unknown type \"%1\"").arg(event).toStdString());
        return false;
    }
    return true;
}

void MainWindow::on_error(QString msg, QString id)
{
    // The clock dialog tells the user of its own requests' failures itself.
    if (clockDialogAwaits(id))
        return;
    eventQueue.send(Event::Error, msg.toStdString());
}

void MainWindow::on_fatal(QString msg)
{
    eventQueue.send(Event::Fatal, msg.toStdString());
}

void MainWindow::onGreeterEvent(const QJsonValue& data)
{
    if (driver == nullptr)
        return;
    const DriverEvents::Greeter greeter = DriverEvents::greeter(data);
    driver->name = greeter.name.toStdString();
    driver->version = greeter.version.toStdString();
}

// The elements before a refused one keep their names and buttons.
void MainWindow::onChannelsEvent(const QJsonValue& data)
{
    const DriverEvents::Channels channels = DriverEvents::channels(data);
    createUnits(channels.count);
    int position = 0;
    for (const DriverEvents::ChannelPort& port : channels.ports)
        nameUnit(port, position++ < UnitToolBar::batchSize);
    if (!channels.refusal.isEmpty())
        fail(channels.refusal);
    unitToolBar->showQueuedButtons();
}

void MainWindow::createUnits(int count)
{
    for (int channel = 0; channel < count; ++channel) {
        // Units exist already: the vector must not grow under the references to them.
        if (ncbs.byChannel.count(channel) != 0)
            fail(tr("Unable to register NCB object"));
        const auto index = unsigned(ncbs.units.size());
        ncbs.units.emplace_back(channel);
        ncbs.byChannel.emplace(channel, index);
    }
}

void MainWindow::nameUnit(const DriverEvents::ChannelPort& port, bool buttonNow)
{
    const unsigned index = ncbs.byChannel.at(port.channel);
    ncbs.units[index].name = port.name.toStdString();
    if (buttonNow)
        unitToolBar->addButton(index);
    else
        unitToolBar->queueButton(index);
}

// The infos held back while a long channel list was shown, in the order they came.
void MainWindow::handleInfosAfterChannels()
{
    while (!unitToolBar->buttonsQueued() && !infosAfterChannels.empty()) {
        const QJsonObject info = infosAfterChannels.front();
        infosAfterChannels.pop_front();
        on_info(info);
    }
}

void MainWindow::onConnectIndicationEvent(const QJsonValue& data)
{
    const DriverEvents::UnitAddress address = DriverEvents::connectIndication(data);
    if (!address.refusal.isEmpty())
        fail(address.refusal);
    NCB& unit = ncbs.unitByChannel(address.channel);
    if (unit.channel < 0)
        fail(DriverEvents::unknownChannel(address.channel));

    std::copy(address.ip.begin(), address.ip.end(), unit.ip);
    std::copy(address.mac.begin(), address.mac.end(), unit.mac);
    unit.remote = address.remote;
    // A second unit with the same address does not take the entry over.
    ncbs.byAddress.emplace(unit.addressKey(), ncbs.byChannel.at(address.channel));
    unitToolBar->showAddress(unit);
}

void MainWindow::onInitDoneEvent(const QJsonValue&)
{
    const std::string identity = driver != nullptr ? driver->name + " " + driver->version : std::string(" ");
    const DriverEvents::InitDone done = DriverEvents::initDone(ncbs.byAddress.size(), QString::fromStdString(identity),
                                                               QString::fromStdString(ncbs.toString()));
    if (!done.refusal.isEmpty()) {
        eventQueue.clear();
        eventQueue.send(Event::ConnectionLost, done.refusal.toStdString());
        setCursor(Qt::ArrowCursor);
        return;
    }
    unitToolBar->moveAddressedButtonsToEnd();
    connectButton->setStyleSheet(linkConnectedStyle);
    statusLabel->setText(done.statusText);
    setCurrentNCB(ncbs.units[ncbs.byAddress.begin()->second]);
    setCurrentGroup(-1);
    updateTabs();
    eventQueue.clear();
    eventQueue.send(Event::Connected, done.statusText.toStdString());
    setCursor(Qt::ArrowCursor);
}

void MainWindow::onIndicationEvent(const QJsonValue& data)
{
    const QString refusal = DriverEvents::indicationRefusal(data);
    if (refusal.isEmpty())
        onScenInd(data[QLatin1String("time")].toString(), data[QLatin1String("payload")]);
    else
        eventQueue.send(Event::Warning, refusal.toStdString());
}

void MainWindow::onScenInd(const QString& time, const QJsonValue& payload)
{
    const DriverEvents::ScenarioSwitch change = DriverEvents::scenarioSwitch(time, payload);
    const QString text = tr("Scenario switch at: %1 for group: %2.%3,\n  brightness: %4, sent %5 times")
                             .arg(change.clock, QString::number(change.unitAddress), QString::number(change.group),
                                  QString::number(change.percent), QString::number(change.sends));
    eventQueue.send(Event::Message, text.toStdString());
}

// --- Stored site records ---------------------------------------------------------------------

void MainWindow::linkNCB_Info()
{
    // The records read at start, or last saved, are used as they are; a city's file is large.
    if (!settings->recordsAreCurrent()) {
        ncbs.infos.clear();
        settings->load(Settings::settings_t::ncb);
    }
    bool changed = false;
    NCB* lastShownOwner = nullptr;
    for (NCB& unit : ncbs.units) {
        if (unit.channel >= 0 && unit.ip[0] != 0)
            if (NCB* owner = linkUnit(unit, changed))
                lastShownOwner = owner;
    }
    // Showing an area once selected it, which made its unit current.
    if (lastShownOwner != nullptr)
        setCurrentNCB(*lastShownOwner);
    // Areas are built without a repaint of their own.
    scene->update();
    if (changed)
        settings->save(Settings::settings_t::ncb);
    // Showing an area made its unit current; the lowest address is current again.
    if (!ncbs.byAddress.empty())
        setCurrentNCB(ncbs.units[ncbs.byAddress.begin()->second]);
    updateTabs();
}

// Shares the stored areas with the unit's groups and shows them; a unit without record gets one.
// Returns the unit that the last area shown belongs to by its address, or null.
NCB* MainWindow::linkUnit(NCB& unit, bool& changed)
{
    NCB* shownOwner = nullptr;
    const std::uint16_t key = unit.addressKey();
    auto entry = ncbs.infos.find(key);
    if (entry == ncbs.infos.end()) {
        NCB_Info record{};
        record.ip[0] = unit.ip[0];
        record.ip[1] = unit.ip[1];
        entry = ncbs.infos.emplace(key, std::move(record)).first;
        changed = true;
    }
    const NCB_Info& record = entry->second;
    unit.since = QDateTime::fromString(QString::fromStdString(record.since), QStringLiteral("yyyyMMddhhmm"));
    for (unsigned i = 0; i < 16; ++i) {
        if (!unit.groups[i])
            continue;
        Group& group = *unit.groups[i];
        // A stored area without corners would draw nothing and block a new area for the group.
        const std::shared_ptr<Settings::Area>& stored = record.areas[i];
        group.area = stored && !stored->knees.empty() ? stored : nullptr;
        if (group.area) {
            group.newArea(scene);
            // Showing an area once selected it, which made it its unit's remembered group.
            shownOwner = &Group::getNCB(Group::idOf(unit, i));
            shownOwner->currentGroup = i;
        }
    }
    return shownOwner;
}

void MainWindow::unlinkNCB_Info()
{
    // All at once: the groups then let go of areas whose items are gone.
    scene->removeAllAreas();
    for (NCB& unit : ncbs.units) {
        for (unsigned i = 0; i < 16; ++i) {
            Group& group = unit.getGroup(i);
            if (group.area)
                group.delArea();
        }
        unit.delGroups();
    }
    scene->update(QRectF());
}

// --- Selection and page refresh --------------------------------------------------------------

void MainWindow::setCurrentNCB(NCB& ncb)
{
    if (ncb.channel < 0 || ncb.ip[0] == 0 || ncb.channel == currentNCB->channel)
        return;
    ui->mainToolBar->show();
    if (currentNCB->channel >= 0)
        unitToolBar->unmarkCurrent(*currentNCB);
    currentNCB = &ncb;
    if (!ncb.button)
        currentNCB = &NCB::Null;
    // Without a current group the fields name the current unit, so they follow it.
    if (currentGroup == nullptr)
        showGroupFields(noGroupText(), false);
    if (ncb.button) {
        unitToolBar->markCurrent(ncb);
        updateTabs();
    }
}

void MainWindow::NCB_ButtonClicked(unsigned index)
{
    if (index >= ncbs.units.size())
        return;
    NCB& clicked = ncbs.units[index];
    if (clicked.channel == currentNCB->channel)
        return;
    setCurrentNCB(clicked);
    if (currentGroup != nullptr && currentGroup->channel != currentNCB->channel)
        scene->setSelectGroup(Group::idOf(currentGroup->channel, currentGroup->index), false);
    const int remembered = Group::idOf(currentNCB->channel, currentNCB->currentGroup);
    const Group& group = Group::fromId(remembered);
    if (group.channel >= 0 && group.groupArea)
        scene->setSelectGroup(remembered, true);
    eventQueue.send(Event::Update, std::string());
}

void MainWindow::updateTabs()
{
    updateTabs(ui->toolBox->currentIndex());
}

void MainWindow::updateTabs(int index)
{
    if (requestPending || driver == nullptr || recBreak)
        return;
    recBreak = true;
    if (index == ui->toolBox->indexOf(ui->powerPage)) {
        ui->powerPage->setEnabled(true);
        updatePowerConsumption();
    } else if (index == ui->toolBox->indexOf(ui->scenariosPage)) {
        ui->scenariosPage->setEnabled(true);
        updateSceneries();
    } else if (index == ui->toolBox->indexOf(ui->livePage) && currentGroup != nullptr) {
        updateLive();
    } else if (index == ui->toolBox->indexOf(ui->livePage)) {
        clearLive();
    }
    recBreak = false;
}

void MainWindow::on_toolBox_currentChanged(int index)
{
    updateTabs(index);
}

void MainWindow::on_groupChange(int group_no)
{
    Group& group = Group::fromId(group_no);
    if (group.channel < 0) {
        currentGroup = nullptr;
        showGroupFields(noGroupText(), false);
    } else {
        currentGroup = &group;
        showGroupFields(group.getQName(), true);
        NCB& owner = group.getNCB();
        owner.currentGroup = unsigned(group_no & 15);
        if (owner.channel != currentNCB->channel)
            setCurrentNCB(owner);
    }
    if (currentNCB->channel >= 0 || !ncbs.units.empty()) {
        NCB& unitOfId = Group::getNCB(group_no);
        if (unitOfId.channel >= 0 && unitOfId.channel != currentNCB->channel)
            setCurrentNCB(unitOfId);
        updateTabs();
    } else {
        showGroupFields(QString(), false);
        sceneryListModel->setScenarios(nullptr);
    }
}

void MainWindow::showGroupFields(const QString& text, bool groupChosen)
{
    ui->groupField_1->setText(text);
    ui->groupField_2->setText(text);
    ui->groupField_3->setText(text);
    ui->addScenarioButton->setEnabled(groupChosen);
    ui->setPowerButton->setEnabled(groupChosen);
}

QString MainWindow::noGroupText() const
{
    if (currentNCB->channel < 0 || currentNCB->ip[0] == 0)
        return QString();
    return tr("G %1.*").arg(int(currentNCB->ip[1]));
}

void MainWindow::setCurrentGroup(int id)
{
    if (currentGroup == nullptr || Group::fromId(id).channel < 0)
        return;
    scene->setSelectGroup(id, false);
    // Deselecting reports no group to on_groupChange, which may forget the current group.
    if (currentGroup != nullptr)
        scene->setSelectGroup(id, true);
}

void MainWindow::on_groupEdited(int group_no)
{
    if (group_no < 0)
        return;
    // An edit on the map ends here; a site file that cannot be written is told, not thrown on.
    runReported(this, [this] { settings->save(Settings::settings_t::ncb); });
}

void MainWindow::on_scenariosList_pressed(const QModelIndex& index)
{
    ui->removeScenarioButton->setEnabled(index.isValid());
}
