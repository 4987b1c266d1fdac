#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class Driver;
class MainWindow;
class QFont;
class Ui_Monitor;

// The traffic monitor: a log window of the lines a driver link reports through its monitor
// signal, held to about the last LogTrim::monitorLimit characters. Tells the main window when it
// closes, however it is closed.
class Monitor : public QDialog
{
    Q_OBJECT
public:
    explicit Monitor(MainWindow* mainWindow);
    ~Monitor() override;

    void connectThread(Driver* driver);
    void disconnectThread(Driver* driver);
    void setMonitorFont(const QFont& font);

public slots:
    // Adds data as one line of plain text, whatever markup it looks like. The lines that come
    // before the event loop runs again are shown together.
    void on_monitor(QString data);
    void on_clearButton_pressed();
    void on_closeButton_pressed();
    // Escape closes the window like its other ways out, so the main window hears of it.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showPendingLines();
    void showTrimmedWith(const QString& line);
    void scrollToEnd(bool cursorToEnd);

    Ui_Monitor* ui;
    MainWindow* mainWindow;
    QStringList pendingLines;
};
