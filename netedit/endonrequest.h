#pragma once

#include "terminationsignal.h"

#include <QObject>

class QWidget;

// A request from outside to end the editor (SIGTERM, as at logout) cancels every dialog that is
// open or opens later and closes the window, which writes pending changes as any close does;
// when they cannot be written the editor ends with exit code 1.
class EndOnRequest : public QObject
{
    Q_OBJECT
public:
    EndOnRequest();
    ~EndOnRequest() override;

    // The window to close once it is shown; none until then.
    void closes(QWidget* mainWindow) { window = mainWindow; }

    bool requested() const { return ending; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void end();

    TerminationSignal termination;
    QWidget* window;
    bool ending;
};
