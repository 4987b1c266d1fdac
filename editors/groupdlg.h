#pragma once

#include "groupsperunit.h"
#include "linkguard.h"

#include <QDialog>

#include <cstdint>

class Group;
class NCB;
class QRadioButton;
class Ui_GroupDlg;

// Picks the group of a unit for which a new area is drawn; groups that already show an area
// cannot be picked. Once the link has ended while the dialog is open, the next click closes it
// without a choice.
class GroupDlg : public QDialog
{
    Q_OBJECT

public:
    GroupDlg(QWidget* parent, NCB& ncb);
    ~GroupDlg() override;

    // The group picked last; null after Cancel, a window close or the end of the link.
    Group* chosen;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();

private:
    void on_group_clicked(QRadioButton* button, unsigned index);
    // Ends the dialog without a choice once the link it was opened on has ended; true then.
    bool closedAfterLink();

    Ui_GroupDlg* ui;
    // The unit by its address: its link may end while the dialog runs, and the next link's unit
    // at the same place in the registry is another one.
    const std::uint16_t unitAddress;
    const LinkGuard link;
    QRadioButton* radio[groupsPerUnit];
};
