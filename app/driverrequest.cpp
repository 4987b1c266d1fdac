/*
 * Wraps a modal IO_Dialog for one driver request and checks, through the ActionTarget taken at
 * construction, that link, unit and group are unchanged once the reply comes.
 */
#include "driverrequest.h"

#include "pagecontext.h"

DriverRequest::DriverRequest(const PageContext& context, QWidget* parent, const QString& title)
    : target(context)
    , dialog(parent, context.link(), nullptr)
{
    dialog.setTitle(title);
}

bool DriverRequest::send(QJsonObject request)
{
    // Only a transmit result of 1 counts as answered.
    answered = dialog.transmit(request, 0) == 1;
    return answered && target.stillCurrent();
}

bool DriverRequest::stillCurrent() const
{
    return target.stillCurrent();
}

QJsonValue DriverRequest::result() const
{
    return dialog.response.object().value(QLatin1String("result"));
}

bool DriverRequest::refused() const
{
    // A reply that was not accepted but left a non-empty response object.
    return !answered && !dialog.response.object().isEmpty();
}
