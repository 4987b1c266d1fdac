/*
 * A single-shot timer, connected with the dialog as its context, ends the dialog with code expired
 * once ms have passed.
 */
#include "modaldeadline.h"

ModalDeadline::ModalDeadline(QDialog& dialog, int ms)
{
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &dialog,
                     [&dialog, ms] { end(dialog, QStringLiteral("did not end within %1 ms").arg(ms)); });
    timer.start(ms);
}

void ModalDeadline::end(QDialog& dialog, const QString& reason)
{
    qWarning("%s %s: the test ends it", dialog.metaObject()->className(), qPrintable(reason));
    dialog.done(expired);
}
