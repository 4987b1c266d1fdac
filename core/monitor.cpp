#include "monitor.h"

#include "driver.h"
#include "logtrim.h"
#include "mainwindow.h"
#include "ui_monitor.h"

#include <QCloseEvent>
#include <QScrollBar>
#include <QTextCursor>

Monitor::Monitor(MainWindow* mainWindow)
    : QDialog(nullptr)
    , ui(new Ui_Monitor)
    , mainWindow(mainWindow)
{
    ui->setupUi(this);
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
    trimLog();
    appendLine(data);
}

void Monitor::trimLog()
{
    const QString log = ui->textBrowser->toPlainText();
    const int dropped = log.size() - trimmedLog(log).size();
    if (dropped == 0)
        return;
    // Only the dropped head goes: setting the kept text would lay the whole log out again for
    // every line a busy link sends. A line break is one position in the document as in the text.
    QTextCursor head(ui->textBrowser->document());
    head.setPosition(dropped, QTextCursor::KeepAnchor);
    head.removeSelectedText();
    ui->textBrowser->moveCursor(QTextCursor::End);
    QScrollBar* scrollBar = ui->textBrowser->verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum());
}

// As QTextEdit::append, which would take a line such as "<b>x</b>" for markup.
void Monitor::appendLine(const QString& line)
{
    QScrollBar* scrollBar = ui->textBrowser->verticalScrollBar();
    const bool atBottom = scrollBar->value() >= scrollBar->maximum();
    QTextCursor cursor(ui->textBrowser->document());
    cursor.movePosition(QTextCursor::End);
    if (!ui->textBrowser->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
    if (atBottom)
        scrollBar->setValue(scrollBar->maximum());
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
