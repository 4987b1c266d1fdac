#pragma once

#include <QObject>

// Keeps the WindowBlocked and WindowUnblocked events, the news that a modal dialog blocks or
// frees the window, from the widgets of what it watches. Qt hands that news to each widget of
// the window in turn, at every show and close of every dialog; the tool bar's buttons make
// nothing of it, and a city's tool bar holds thousands of them, which made each request dialog
// cost as much as the whole tool bar.
class WindowBlockedEventFilter : public QObject
{
public:
    explicit WindowBlockedEventFilter(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
