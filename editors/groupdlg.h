#pragma once

#include <QDialog>

class Group;
class NCB;
class QRadioButton;
class Ui_GroupDlg;

// Picks the group of a unit for which a new area is drawn; groups that already show an area
// cannot be picked.
class GroupDlg : public QDialog
{
    Q_OBJECT

public:
    GroupDlg(QWidget* parent, NCB& ncb);
    ~GroupDlg() override;

    // The group picked last; null after Cancel or a window close.
    Group* chosen;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();

private:
    void on_group_clicked(QRadioButton* button, unsigned index);

    Ui_GroupDlg* ui;
    NCB& ncb;
    QRadioButton* radio[16];
};
