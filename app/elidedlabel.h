#pragma once

#include <QLabel>

// A one-line label that takes the width its layout gives it and no more: a text too long for
// that width is cut short with an ellipsis, and its length never widens the window.
// text() stays the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    // What the label shows at its present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
