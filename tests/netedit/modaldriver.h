// Runs a modal dialog's exec() in a test without blocking: the actions run inside the dialog's
// own event loop, after which the given button is pressed.
#pragma once

#include "modalanswerer.h"
#include "modaldeadline.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

#include <functional>

inline QAbstractButton* dialogButton(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return box != nullptr ? box->button(which) : nullptr;
}

// The actions may fail a check; the button is pressed all the same, so the test goes on.
template <typename Run>
int runModal(QDialog& dialog, const std::function<void()>& act, const std::function<void()>& close, Run run)
{
    // Also where the press does not close the dialog.
    ModalDeadline deadline(dialog);
    ModalAnswerer answerer(QMessageBox::NoButton);
    answerer.answerEach<QDialog>([&](QDialog* shown) {
        if (shown != &dialog)
            return false;
        act();
        close();
        return true;
    });
    return run();
}

template <typename Run>
int runModal(QDialog& dialog, const std::function<void()>& act, QDialogButtonBox::StandardButton press, Run run)
{
    return runModal(dialog, act, [&dialog, press] {
        if (QAbstractButton* button = dialogButton(dialog, press))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            dialog.done(QDialog::Rejected);
    }, run);
}

// Replaces what a spin box shows by typing, as a user would.
template <typename SpinBox>
void typeInto(SpinBox* box, const QString& keys)
{
    box->selectAll();
    QTest::keyClicks(box, keys);
}

// Clicks where a check box or radio button draws its indicator: the centre of a wide button
// lies beyond its text, where a click does not count.
inline void clickIndicator(QAbstractButton* button)
{
    const int half = button->height() / 2;
    const QPoint at = button->isRightToLeft() ? QPoint(button->width() - half, half) : QPoint(half, half);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}
