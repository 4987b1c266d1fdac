#pragma once

#include <QDialog>

class NCB;
class Ui_NCB_InfoDialog;

// The read-only sheet of what the program knows about the current unit, copied when it is built.
class NCB_InfoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NCB_InfoDialog(QWidget* parent);
    ~NCB_InfoDialog() override;

private:
    void fill(const NCB& ncb);
    QString modeText(const NCB& ncb) const;

    Ui_NCB_InfoDialog* ui;
};
