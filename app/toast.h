#pragma once

#include <QMessageBox>

// A message box that closes itself ten seconds after it was opened.
class Toast : public QMessageBox
{
public:
    static constexpr int lifetimeMs = 10000;

    Toast(QMessageBox::Icon icon, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
          QWidget* parent, Qt::WindowFlags flags);
    explicit Toast(QWidget* parent);

    int exec() override;
};
