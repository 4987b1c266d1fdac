#pragma once

#include <QObject>

class Group;
class MainWindow;
class NCB;
class QCheckBox;
class QLineEdit;
class QSlider;
class QTimer;
class QWidget;
class Ui_MainWindow;

// The live control page: sets the brightness of a group's lamps at once while its unit is under
// remote control. After an accepted command the slider stays at the sent value for a while.
// The group the page acts on is the one selected on the site map, handed to each call; null
// when none is.
class LivePage : public QObject
{
    Q_OBJECT
public:
    // The page's widgets are those of form; the requests go to the current unit through window.
    LivePage(MainWindow& window, Ui_MainWindow& form);

    // Enables and fills the page for group, or clears it when the current unit cannot take
    // live commands.
    void refresh(Group* group);
    void clear();
    // The current unit's two address bytes, the first two fields.
    void showUnitAddress(const NCB& unit);
    void clearUnitAddress();
    // True when the second and third address fields both read 1..255.
    bool validAddress() const;

    // The slider's and the fields' signals.
    void onSliderAction(int action);
    void onSliderValueChanged(int value, Group* group);
    // Sends the slider's value for group, unless the lock after a send holds.
    void sendBrightness(Group* group);
    void onOwnAddressClicked(bool checked, Group* group);
    void storeThirdByte(Group* group);
    void storeFourthByte(Group* group);

private:
    void showGroupAddress(const Group& group);
    void showBrightness(int percent);

    MainWindow& window;
    QWidget* page;
    QLineEdit* ip1;
    QLineEdit* ip2;
    QLineEdit* ip3;
    QLineEdit* ip4;
    // Ticked while the group uses third and fourth address bytes of its own.
    QCheckBox* ownAddress;
    QSlider* slider;
    QLineEdit* percentField;
    // Runs while the slider stays at the value of an accepted command.
    QTimer* lockTimer;
    // Set between a key, wheel or groove action on the slider and the value change it makes.
    bool stepPending = false;
};
