#pragma once

#include "powercsv.h"
#include "powerconsumptioninfo.h"

#include <QDateTime>
#include <QDialog>

#include <sstream>
#include <vector>

class MainWindow;
class QCloseEvent;
class QFontMetrics;
class QPrinter;
class Settings;
class Ui_PowerConsumptionDialog;

// The power-consumption table: one row per record of the caller's set, refilled in place
// by the main window on Download and Clear; saved or exported as CSV text and printed.
class PowerConsumptionDialog : public QDialog
{
    Q_OBJECT
public:
    PowerConsumptionDialog(MainWindow* mainWindow, PowerConsumptionInfoSet& records, Settings* settings);
    ~PowerConsumptionDialog() override;

protected:
    // Stores the geometry in the settings object; the settings file is written elsewhere.
    void closeEvent(QCloseEvent* event) override;
    // Lets the operator choose where to print; false when cancelled.
    virtual bool choosePrinter(QPrinter& printer);

private slots:
    void on_queryButton_pressed();
    void on_clearButton_pressed();
    void on_closeButton_pressed();
    void on_exportButton_pressed();
    void on_saveButton_pressed();
    void on_printButton_pressed();

private:
    void convertHeaders();
    void fillTable();
    void fitRowHeights();
    bool fitsOnOneLine(int row, const QFontMetrics& metrics, const std::vector<int>& room) const;
    void fillRow(int row, const PowerCsv::TableRow& line);
    void clearRow(int row);
    void exportTable(std::ostringstream& out);
    std::vector<PowerCsv::TableRow> tableRows() const;
    QStringList columnTitles() const;
    void setItem(int row, int column, QString text, const QColor& color);
    void setItem(int row, int column, QDateTime time, const QColor& color);
    void setItem(int row, int column, long long value, const QColor& color);

    bool confirmReplacing(const QString& path);
    void saveTo(const QString& path);
    void exportToDesktop();

    Ui_PowerConsumptionDialog* ui;
    Settings* settings;
    MainWindow* mainWindow;
    PowerConsumptionInfoSet& records;
};
