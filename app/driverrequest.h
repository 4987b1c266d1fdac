#pragma once

#include "actiontarget.h"
#include "io_dialog.h"

#include <QJsonObject>
#include <QJsonValue>

struct PageContext;
class QString;
class QWidget;

// One request of the main window or one of its pages to the driver, run in the modal request
// dialog. In the dialog's loop the link may end, or another unit or group become current; the
// reply counts only while the window still shows what the request was sent for.
class DriverRequest
{
public:
    // The dialog, titled title, is parented to parent and uses the context's link; the context
    // outlives the request.
    DriverRequest(const PageContext& context, QWidget* parent, const QString& title);

    // Sends request and waits for the reply; true when the reply was accepted and the link,
    // the unit and the group are still those of before.
    bool send(QJsonObject request);
    bool stillCurrent() const;
    // The "result" of the accepted reply.
    QJsonValue result() const;
    // True when the driver answered without a "result". Busy links, driver errors and
    // cancelling are reported on their own ways.
    bool refused() const;

private:
    const ActionTarget target;
    IO_Dialog dialog;
    bool answered = false;
};
