/*
 * Drives the live control page through the form's widgets and a PageContext: refresh fills or
 * clears it from the current unit and the selected group, the slider's signals snap the value and
 * send it, and the address fields and checkbox write the third and fourth bytes into the group. A
 * send builds a setBR request from the unit's two address bytes, the third and fourth fields and
 * the slider's value, and runs it through a DriverRequest. After an accepted send a single-shot
 * timer holds the slider, and while it runs each slider change is put back to the group's stored
 * brightness.
 */
#include "livepage.h"

#include "actiontarget.h"
#include "brightness.h"
#include "driverrequest.h"
#include "driverprotocol.h"
#include "globals.h"
#include "group.h"
#include "liveaddress.h"
#include "ncb.h"
#include "ncbmode.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QMessageBox>
#include <QSlider>
#include <QTimer>

#include <utility>

namespace {

// After an accepted command the slider stays at the sent value this long.
constexpr int liveLockMs = 3000;

QString byteText(int value)
{
    // Three digits with leading zeros: 7 gives 007, 255 gives 255.
    return QString::asprintf("%03i", value);
}

} // namespace

LivePage::LivePage(PageContext context, const Ui_MainWindow& form)
    : context(std::move(context))
    , page(form.livePage)
    , ip1(form.liveIP1)
    , ip2(form.liveIP2)
    , ip3(form.liveIP3)
    , ip4(form.liveIP4)
    , ownAddress(form.liveIPCheckBox)
    , slider(form.liveSlider)
    , percentField(form.livePercentField)
    , lockTimer(new QTimer(page))
{
    lockTimer->setObjectName(QStringLiteral("liveTimer"));
    // Each accepted send starts one lock period, and a send that starts it again restarts it.
    lockTimer->setSingleShot(true);
}

void LivePage::refresh()
{
    // A negative channel or a first address byte of 0 clears the page before any request is made.
    if (currentNCB->channel < 0 || currentNCB->ip[0] == 0) {
        clear();
        return;
    }
    // Taken before the fetch, so the check after it compares with the state before the nested
    // loop.
    const ActionTarget target(context);
    if (!currentNCB->modeValid)
        context.fetchMode(*currentNCB);
    // The fetch runs a nested loop in which the link may have ended: the page is then the next
    // link's to show.
    if (!target.stillCurrent())
        return;
    Group* group = context.selectedGroup();
    // Only a unit whose mode is known and is RemoteControl gets an active page; any other mode, or
    // no selected group, clears it.
    if (group == nullptr || !currentNCB->modeValid || currentNCB->mode != NCBModeBase::RemoteControl) {
        clear();
        return;
    }
    page->setEnabled(true);
    // percentField is not in the list, and clear never disables it either.
    const QList<QWidget*> controls{ip1, ip2, ip3, ip4, ownAddress, slider};
    for (QWidget* control : controls)
        control->setEnabled(true);
    slider->setValue(group->liveBrightness);
    showGroupAddress(*group);
}

void LivePage::showUnitAddress(const NCB& unit)
{
    ip1->setText(QString::asprintf("%03d", unit.ip[0]));
    ip2->setText(QString::asprintf("%03d", unit.ip[1]));
}

void LivePage::clearUnitAddress()
{
    ip1->clear();
    ip2->clear();
}

// The fields follow the current unit: filled only at connection, they would name the unit
// that was current then.
void LivePage::showGroupAddress(const Group& group)
{
    showUnitAddress(*currentNCB);
    ownAddress->setChecked(group.liveIP);
    ip3->setReadOnly(!group.liveIP);
    ip4->setReadOnly(!group.liveIP);
    if (group.liveIP) {
        ip3->setText(byteText(group.liveIP3));
        ip4->setText(byteText(group.liveIP4));
    } else {
        // Without an address of its own the group's index, counted from 1, gives the third byte
        // and the fourth is 255: group index 2 shows 003 and 255.
        ip3->setText(byteText(int(group.index) + 1));
        ip4->setText(QStringLiteral("255"));
    }
}

void LivePage::clear()
{
    page->setEnabled(false);
    for (QLineEdit* field : {ip1, ip2, ip3, ip4})
        field->setEnabled(false);
    // The first two fields keep their text here; clearUnitAddress empties them.
    ip3->setText(QStringLiteral("255"));
    ip4->setText(QStringLiteral("255"));
    ownAddress->setEnabled(false);
    ownAddress->setChecked(false);
    slider->setValue(0);
    slider->setEnabled(false);
}

bool LivePage::validAddress() const
{
    return LiveAddress::valid(ip2->text(), ip3->text());
}

void LivePage::showBrightness(int percent)
{
    slider->setValue(percent);
    percentField->setText(QString::asprintf("%i%%", percent));
}

// Keys, the wheel and presses beside the handle change the value without a release; such a
// change is sent as a release is, so that the page never shows a level that was not sent.
// The value follows this signal at once, unless it stays as it is.
void LivePage::onSliderAction(int action)
{
    // True only for an action outside a drag that moves the position away from the value: a key
    // moving the slider from 40 to 41 sets it, while a drag or an action that lands on the present
    // value does not.
    stepPending = action != QAbstractSlider::SliderNoAction && !slider->isSliderDown()
                  && slider->sliderPosition() != slider->value();
}

void LivePage::onSliderValueChanged(int value)
{
    const Group* group = context.selectedGroup();
    // Cleared on every value change, whatever follows, so a stale flag cannot make a later change
    // send.
    const bool stepped = std::exchange(stepPending, false);
    // During the lock any change, even one made by code, is undone to the group's stored
    // brightness, or 0 without a selected group.
    if (lockTimer->isActive()) {
        slider->setValue(group != nullptr ? group->liveBrightness : 0);
        return;
    }
    const int snapped = Brightness::snappedLivePercent(value);
    // A nested valueChanged that this raises finds stepPending already cleared, so it snaps again
    // but sends nothing.
    slider->setValue(snapped);
    percentField->setText(QString::asprintf("%i%%", snapped));
    if (stepped)
        sendBrightness();
}

void LivePage::sendBrightness()
{
    Group* group = context.selectedGroup();
    if (group == nullptr)
        return;
    if (lockTimer->isActive()) {
        slider->setValue(group->liveBrightness);
        return;
    }
    // An invalid second or third field sends nothing and sets the group's brightness to 0.
    if (!validAddress()) {
        slider->setValue(0);
        group->liveBrightness = 0;
        return;
    }
    const int third = LiveAddress::fieldValue(ip3->text());
    // A third byte that names no group returns quietly, leaving the slider and the group as they
    // are.
    if (!LiveAddress::namesGroup(third))
        return;
    const int fourth = LiveAddress::fieldValue(ip4->text());
    // The slider and the percent text go back to the last accepted level before the warning opens.
    if (!LiveAddress::fitsByte(fourth)) {
        showBrightness(group->liveBrightness);
        QMessageBox::warning(context.window, tr("Set Brightness"),
                             tr("The fourth address byte %1 is larger than 255; nothing was sent.").arg(fourth),
                             QMessageBox::Ok);
        return;
    }
    const int value = slider->value();
    const QJsonObject request{
        {"cmd", DriverProtocol::Cmd::setBR},
        {"data", LiveAddress::commandData(currentNCB->ip[0], currentNCB->ip[1], third, fourth, value)}};
    // The dialog runs a nested loop in which the link may end and its groups go; the group is
    // touched afterwards only while the target is still current.
    DriverRequest brightness(context, context.window, tr("Set Brightness"));
    if (brightness.send(request)) {
        // Stored snapped, as the slider shows it, and the lock holds that level for liveLockMs,
        // 3000 ms.
        group->liveBrightness = Brightness::snappedLivePercent(value);
        lockTimer->start(liveLockMs);
    } else if (brightness.stillCurrent()) {
        // A refused, failed or cancelled request on the same link, unit and group puts the slider
        // and the text back to the last accepted level; after a change the page is left to
        // whatever is shown now.
        showBrightness(group->liveBrightness);
    }
}

void LivePage::onOwnAddressClicked(bool checked)
{
    Group* group = context.selectedGroup();
    ip3->setReadOnly(!checked);
    ip4->setReadOnly(!checked);
    // Ticking with a group starts its own address at index plus one and 255, so group index 4
    // gives 005 and 255; ticking without a group only shows 255; unticking goes back to the third
    // byte from the index.
    if (checked && group != nullptr) {
        group->liveIP = true;
        group->liveIP3 = int(group->index) + 1;
        ip3->setText(byteText(group->liveIP3));
        qDebug() << "Set IP4 for group" << group->index << 255;
        group->liveIP4 = 255;
    } else if (checked) {
        ip3->setText(QStringLiteral("255"));
    } else if (group != nullptr) {
        group->liveIP = false;
        ip3->setText(byteText(int(group->index) + 1));
    }
    // Every branch shows 255 here, while unticking leaves the group's stored fourth byte
    // unchanged.
    ip4->setText(QStringLiteral("255"));
}

void LivePage::storeThirdByte()
{
    Group* group = context.selectedGroup();
    // Stored as typed; the range checks come only when sending.
    if (group != nullptr)
        group->liveIP3 = LiveAddress::fieldValue(ip3->text());
}

void LivePage::storeFourthByte()
{
    Group* group = context.selectedGroup();
    // Like the third byte, stored unchecked; sendBrightness refuses a value above 255.
    if (group != nullptr)
        group->liveIP4 = LiveAddress::fieldValue(ip4->text());
}
