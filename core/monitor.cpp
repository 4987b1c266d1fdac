#include "monitor.h"

#include "driver.h"
#include "logbatch.h"
#include "logtrim.h"
#include "mainwindow.h"
#include "ui_monitor.h"

#include <QCloseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Laying out a line is fast up to about this length; far beyond it, it takes seconds.
constexpr int longestShownLine = 10 * LogTrim::monitorLimit;

} // namespace

Monitor::Monitor(MainWindow* mainWindow)
    : QDialog(nullptr)
    , ui(new Ui_Monitor)
    , mainWindow(mainWindow)
{
    ui->setupUi(this);
    // Nothing is ever undone in a log, and a busy link would fill the undo stack without end.
    ui->textBrowser->document()->setUndoRedoEnabled(false);
}

Monitor::~Monitor()
{
    delete ui;
}

void Monitor::connectThread(Driver* driver)
{
    on_monitor(QStringLiteral("EV: Connect"));
    connect(driver, &Driver::monitor, this, &Monitor::on_monitor);
}

void Monitor::disconnectThread(Driver* driver)
{
    disconnect(driver, &Driver::monitor, this, &Monitor::on_monitor);
    on_monitor(QStringLiteral("EV: Disconnect"));
}

void Monitor::setMonitorFont(const QFont& font)
{
    ui->textBrowser->setFont(font);
}

void Monitor::on_monitor(QString data)
{
    if (data.size() > longestShownLine) {
        showPendingLines();
        showTrimmedWith(data);
        return;
    }
    // A flood brings many lines between two paints: laying out each, and the part of the log
    // that it trims, would cost more than reading them.
    if (pendingLines.isEmpty())
        QMetaObject::invokeMethod(this, &Monitor::showPendingLines, Qt::QueuedConnection);
    pendingLines.append(data);
}

void Monitor::showPendingLines()
{
    if (pendingLines.isEmpty())
        return;
    QScrollBar* scrollBar = ui->textBrowser->verticalScrollBar();
    const bool atEnd = scrollBar->value() >= scrollBar->maximum();
    QTextDocument* document = ui->textBrowser->document();
    const LogBatch batch(document->toPlainText(), pendingLines);
    pendingLines.clear();
    // Two edits, one at each end: as one edit block they would lay out the whole log again.
    QTextCursor cursor(document);
    if (batch.droppedFromLog() > 0) {
        cursor.setPosition(batch.droppedFromLog(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    // As QTextEdit::append, which would take a line such as "<b>x</b>" for markup.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(batch.appended());
    if (batch.trimmed() || atEnd)
        scrollToEnd(batch.trimmed());
}

void Monitor::scrollToEnd(bool cursorToEnd)
{
    if (cursorToEnd)
        ui->textBrowser->moveCursor(QTextCursor::End);
    QScrollBar* scrollBar = ui->textBrowser->verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum());
}

// A line far longer than the whole log would be laid out in full before the next line trims
// it, which for a frame of megabytes freezes the window: it is trimmed at once, to what the
// next line would leave of it.
void Monitor::showTrimmedWith(const QString& line)
{
    const QString kept = LogTrim::trimmed(ui->textBrowser->toPlainText());
    ui->textBrowser->setPlainText(LogTrim::trimmed(kept.isEmpty() ? line : kept + QLatin1Char('\n') + line));
    scrollToEnd(true);
}

void Monitor::on_clearButton_pressed()
{
    // The lines still waiting came before the press.
    pendingLines.clear();
    ui->textBrowser->clear();
}

void Monitor::on_closeButton_pressed()
{
    close();
}

void Monitor::reject()
{
    close();
}

void Monitor::closeEvent(QCloseEvent* event)
{
    if (mainWindow != nullptr)
        mainWindow->onCloseMonitor();
    // QDialog's own handler would reject, which is close() again here.
    QWidget::closeEvent(event);
}
