/*
 * Shows one radio button per group of a unit, enabled only for groups without an area, and records
 * the clicked group in chosen. Each click first checks the LinkGuard; once the link has ended the
 * dialog cancels itself instead of touching the unit.
 */
#include "groupdlg.h"

#include "globals.h"
#include "group.h"
#include "ncb.h"
#include "ui_groupdlg.h"

#include <QCloseEvent>

GroupDlg::GroupDlg(QWidget* parent, NCB& ncb)
    : QDialog(parent)
    , chosen(nullptr)
    , ui(new Ui_GroupDlg)
    , unitAddress(ncb.addressKey())
{
    ui->setupUi(this);
    QRadioButton* const buttons[groupsPerUnit] = {ui->radioButton_1, ui->radioButton_2, ui->radioButton_3, ui->radioButton_4,
        ui->radioButton_5, ui->radioButton_6, ui->radioButton_7, ui->radioButton_8, ui->radioButton_9,
        ui->radioButton_10, ui->radioButton_11, ui->radioButton_12, ui->radioButton_13, ui->radioButton_14,
        ui->radioButton_15, ui->radioButton_16};
    for (unsigned i = 0; i < groupsPerUnit; ++i) {
        radio[i] = buttons[i];
        const Group& group = ncb.getGroup(i);
        radio[i]->setText(group.getQName());
        const bool shown = bool(group.groupArea);
        radio[i]->setEnabled(!shown);
        if (!shown)
            connect(radio[i], &QRadioButton::clicked, this, [this, i] { on_group_clicked(radio[i], i); });
    }
}

GroupDlg::~GroupDlg()
{
    delete ui;
}

void GroupDlg::closeEvent(QCloseEvent* event)
{
    // Closing from the title bar leaves no choice, as Cancel does.
    chosen = nullptr;
    reject();
    event->accept();
}

void GroupDlg::on_okButton_clicked()
{
    if (!closedAfterLink())
        accept();
}

void GroupDlg::on_cancelButton_clicked()
{
    chosen = nullptr;
    reject();
}

void GroupDlg::on_group_clicked(QRadioButton* button, unsigned index)
{
    if (closedAfterLink())
        return;
    ui->okButton->setEnabled(button->isEnabled() && button->isChecked());
    // Looked up anew by address after the link check, so the group belongs to the unit of the
    // current link.
    chosen = &ncbs.unitByAddress(unitAddress).getGroup(index);
}

bool GroupDlg::closedAfterLink()
{
    if (link.sameLink())
        return false;
    on_cancelButton_clicked();
    return true;
}
