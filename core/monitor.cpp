#include "monitor.h"

#include "driver.h"
#include "logtrim.h"
#include "mainwindow.h"
#include "ui_monitor.h"

#include <QCloseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace {

// Laying out a line is fast up to about this length; far beyond it, it takes seconds.
constexpr int longestShownLine = 10 * monitorLogLimit;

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
        showTrimmedWith(data);
        return;
    }
    QScrollBar* scrollBar = ui->textBrowser->verticalScrollBar();
    const int dropped = droppedHead();
    const bool follow = dropped > 0 || scrollBar->value() >= scrollBar->maximum();
    // Two edits, one at each end: as one edit block they would lay out the whole log again.
    QTextCursor cursor(ui->textBrowser->document());
    if (dropped > 0) {
        cursor.setPosition(dropped, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    appendLine(cursor, data);
    if (follow)
        followOnce(dropped > 0);
}

// A flood brings many lines between two paints: the log scrolls once for all of them, which
// saves moving the window's picture for every line.
void Monitor::followOnce(bool cursorToEnd)
{
    cursorToEndPending = cursorToEndPending || cursorToEnd;
    if (followPending)
        return;
    followPending = true;
    QTimer::singleShot(0, this, [this] {
        followPending = false;
        if (cursorToEndPending)
            ui->textBrowser->moveCursor(QTextCursor::End);
        cursorToEndPending = false;
        QScrollBar* scrollBar = ui->textBrowser->verticalScrollBar();
        scrollBar->setValue(scrollBar->maximum());
    });
}

// A line far longer than the whole log would be laid out in full before the next line trims
// it, which for a frame of megabytes freezes the window: it is trimmed at once, to what the
// next line would leave of it.
void Monitor::showTrimmedWith(const QString& line)
{
    const QString kept = trimmedLog(ui->textBrowser->toPlainText());
    ui->textBrowser->setPlainText(trimmedLog(kept.isEmpty() ? line : kept + QLatin1Char('\n') + line));
    followOnce(true);
}

// A line break is one position in the document as in the text.
int Monitor::droppedHead() const
{
    const QTextDocument* document = ui->textBrowser->document();
    // The text is only read once the log is long enough to lose its head.
    if (document->characterCount() - 1 <= monitorLogLimit)
        return 0;
    const QString log = document->toPlainText();
    return log.size() - trimmedLog(log).size();
}

// As QTextEdit::append, which would take a line such as "<b>x</b>" for markup.
void Monitor::appendLine(QTextCursor& cursor, const QString& line)
{
    cursor.movePosition(QTextCursor::End);
    if (!ui->textBrowser->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
}

void Monitor::on_clearButton_pressed()
{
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
