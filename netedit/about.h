#pragma once

#include <QDialog>

class Ui_About;

// The network editor's About box: logo, title and version.
class About : public QDialog
{
    Q_OBJECT
public:
    explicit About(QWidget* parent);
    ~About() override;

private:
    Ui_About* ui;
};
