// The driver's events as the main window takes them: the checks are DriverEvents', the window fills
// the registry and the tool bar and queues the notices.
#include "mainwindow.h"

#include "driver.h"
#include "driverevents.h"
#include "driverprotocol.h"
#include "failure.h"
#include "globals.h"
#include "group.h"
#include "noticedrain.h"
#include "unittoolbar.h"
#include "ui_mainwindow.h"

#include <QJsonObject>
#include <QPushButton>

#include <exception>

namespace {

const QString linkConnectedStyle = QStringLiteral("background-color:Tomato");

// A notice about an info object that could not be handled is shown this much later.
constexpr int failedInfoDelayMs = 100;

} // namespace

void MainWindow::on_info(const QJsonObject& info)
{
    if (unitToolBar->buttonsQueued()) {
        infosAfterChannels.push_back(info);
        return;
    }
    ui->mainToolBar->show();
    try {
        if (dispatchInfo(info))
            return;
    } catch (const std::exception& e) {
        setCursor(Qt::ArrowCursor);
        events().send(Event::Error, e.what());
    } catch (...) {
        setCursor(Qt::ArrowCursor);
        events().send(Event::Error, "...");
    }
    noticeDrain->restartTimer(failedInfoDelayMs);
}

// False when the info object could not be handled; a notice about it is queued then.
bool MainWindow::dispatchInfo(const QJsonObject& info)
{
    if (!info.contains(QLatin1String("event"))) {
        events().send(Event::Warning, tr("Received info event without event type").toStdString());
        return false;
    }
    const QString event = info.value(QLatin1String("event")).toString();
    const QJsonValue data = info.value(QLatin1String("data"));
    if (event == QLatin1String(DriverProtocol::Info::greeter)) {
        onGreeterEvent(data);
    } else if (event == QLatin1String(DriverProtocol::Info::connectIndication)) {
        onConnectIndicationEvent(data);
    } else if (event == QLatin1String(DriverProtocol::Info::channels)) {
        onChannelsEvent(data);
    } else if (event == QLatin1String(DriverProtocol::Info::initDone)) {
        onInitDoneEvent(data);
        linkNCB_Info();
    } else if (event == QLatin1String(DriverProtocol::Info::indication)) {
        onIndicationEvent(data);
    } else {
        events().send(Event::Warning, tr("Received event with unknown type \"%1\"").arg(event).toStdString());
        return false;
    }
    return true;
}

void MainWindow::on_error(QString msg, QString)
{
    events().send(Event::Error, msg.toStdString());
}

// The link is the last one made; its loss, told after "Try again?" made a new one, is no news.
void MainWindow::on_fatal(QString msg)
{
    events().send(Event::Fatal, msg.toStdString(), Driver::linksMade());
}

void MainWindow::on_ended(QString msg)
{
    events().send(Event::ConnectionLost, msg.toStdString(), Driver::linksMade());
}

void MainWindow::on_stalled()
{
    events().send(Event::ConnectionLost, tr("No answer from driver").toStdString(), Driver::linksMade());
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
    // Before refusing: the infos that follow wait for these buttons.
    unitToolBar->showQueuedButtons();
    if (!channels.refusal.isEmpty())
        fail(channels.refusal);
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
        events().clear();
        events().send(Event::ConnectionLost, done.refusal.toStdString());
        setCursor(Qt::ArrowCursor);
        return;
    }
    // Queued first, so that what follows queues after it: a loss of the link among that is shown.
    events().clear();
    events().send(Event::Connected, done.statusText.toStdString());
    unitToolBar->moveAddressedButtonsToEnd();
    connectButton->setStyleSheet(linkConnectedStyle);
    statusLabel->setText(done.statusText);
    makeCurrent(ncbs.units[ncbs.byAddress.begin()->second]);
    setCurrentGroup(-1);
    setCursor(Qt::ArrowCursor);
}

void MainWindow::onIndicationEvent(const QJsonValue& data)
{
    const QString refusal = DriverEvents::indicationRefusal(data);
    if (refusal.isEmpty())
        onScenInd(data[QLatin1String("time")].toString(), data[QLatin1String("payload")]);
    else
        events().send(Event::Warning, refusal.toStdString());
}

void MainWindow::onScenInd(const QString& time, const QJsonValue& payload)
{
    const DriverEvents::ScenarioSwitch change = DriverEvents::scenarioSwitch(time, payload);
    const QString text = tr("Scenario switch at: %1 for group: %2.%3,\n  brightness: %4, sent %5 times")
                             .arg(change.clock, QString::number(change.unitAddress), QString::number(change.group),
                                  QString::number(change.percent), QString::number(change.sends));
    events().send(Event::Message, text.toStdString());
}
