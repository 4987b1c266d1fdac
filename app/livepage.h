#pragma once

#include "pagecontext.h"

#include <QCoreApplication>

class Group;
class NCB;
class QCheckBox;
class QLineEdit;
class QSlider;
class QTimer;
class QWidget;
class Ui_MainWindow;

// The live control page: sets the brightness of a group's lamps at once while its unit is under
// remote control. After an accepted command the slider stays at the sent value for a while.
// The group the page acts on is the one selected on the site map; the link and the selection
// come from its context.
class LivePage
{
    Q_DECLARE_TR_FUNCTIONS(LivePage)

public:
    // The page's widgets are those of the window's form.
    LivePage(PageContext context, const Ui_MainWindow& form);

    // Enables and fills the page for the selected group, or clears it when there is none or the
    // current unit cannot take live commands.
    void refresh();
    void clear();
    // The current unit's two address bytes, the first two fields.
    void showUnitAddress(const NCB& unit);
    void clearUnitAddress();
    // True when the second and third address fields both read 1..255.
    bool validAddress() const;

    // The slider's and the fields' signals.
    void onSliderAction(int action);
    void onSliderValueChanged(int value);
    // Sends the slider's value for the selected group, unless the lock after a send holds.
    void sendBrightness();
    void onOwnAddressClicked(bool checked);
    void storeThirdByte();
    void storeFourthByte();

private:
    void showGroupAddress(const Group& group);
    void showBrightness(int percent);

    const PageContext context;
    QWidget* page;
    QLineEdit* ip1;
    QLineEdit* ip2;
    QLineEdit* ip3;
    QLineEdit* ip4;
    // Ticked while the group uses third and fourth address bytes of its own.
    QCheckBox* ownAddress;
    QSlider* slider;
    QLineEdit* percentField;
    // Runs while the slider stays at the value of an accepted command; a child of the page's
    // widget.
    QTimer* lockTimer;
    // Set between a key, wheel or groove action on the slider and the value change it makes.
    bool stepPending = false;
};
