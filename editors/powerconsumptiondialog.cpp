#include "powerconsumptiondialog.h"

#include "filedialog.h"
#include "failure.h"
#include "filedialogfolder.h"
#include "group.h"
#include "layouttext.h"
#include "mainwindow.h"
#include "ncb.h"
#include "powerfigures.h"
#include "reportedaction.h"
#include "settings.h"
#include "tableprinter.h"
#include "ui_powerconsumptiondialog.h"
#include "wholefilewriter.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QTableWidgetItem>
#include <QTemporaryFile>
#include <QUrl>


namespace {

const QColor header_color_1("#000000");
const QColor header_color_2("#0000aa");
const QColor header_color_3("#00aa00");

constexpr int columnCount = 10;
// Pixels a text must leave free in its column to be taken as one line without measuring it.
constexpr int spareWidth = 4;
const QString sinceFormat = QStringLiteral("dd.MM.yyyy hh:mm");

const QColor& colorOfColumn(int column)
{
    if (column <= 2)
        return header_color_1;
    if (column <= 5)
        return header_color_2;
    return header_color_3;
}

}

PowerConsumptionDialog::PowerConsumptionDialog(MainWindow* mainWindow, PowerConsumptionInfoSet& records,
                                               Settings* settings)
    : QDialog(mainWindow)
    , ui(new Ui_PowerConsumptionDialog)
    , settings(settings)
    , mainWindow(mainWindow)
    , records(records)
{
    ui->setupUi(this);
    if (!settings->pctGeometry.empty())
        restoreGeometry(LayoutText::toLayout(settings->pctGeometry));
    ui->tableWidget->setFont(settings->dataFont);
    ui->tableWidget->setShowGrid(true);
    ui->tableWidget->horizontalHeader()->setVisible(true);
    ui->tableWidget->verticalHeader()->setVisible(true);
    ui->tableWidget->horizontalHeader()->setFont(settings->headFont);
    ui->tableWidget->verticalHeader()->setFont(settings->headFont);
    convertHeaders();
    fillTable();
}

PowerConsumptionDialog::~PowerConsumptionDialog()
{
    delete ui;
}

// The form's titles hold "\n" as two characters, as they stand in the translations.
void PowerConsumptionDialog::convertHeaders()
{
    for (int column = 0; ui->tableWidget->horizontalHeaderItem(column) != nullptr; ++column) {
        QString title = ui->tableWidget->horizontalHeaderItem(column)->text();
        title.replace(QLatin1String("\\n"), QLatin1String("\n"));
        auto* item = new QTableWidgetItem(title);
        item->setTextAlignment(Qt::AlignLeft);
        item->setForeground(QBrush(colorOfColumn(column), Qt::SolidPattern));
        item->setFont(settings->headFont);
        ui->tableWidget->setHorizontalHeaderItem(column, item);
    }
}

void PowerConsumptionDialog::closeEvent(QCloseEvent*)
{
    settings->pctGeometry = LayoutText::fromLayout(saveGeometry());
}

void PowerConsumptionDialog::on_closeButton_pressed()
{
    close();
}

void PowerConsumptionDialog::on_queryButton_pressed()
{
    mainWindow->downloadPowerConsumption(records, true);
    fillTable();
}

void PowerConsumptionDialog::on_clearButton_pressed()
{
    mainWindow->deletePowerConsumption(this);
    mainWindow->downloadPowerConsumption(records, true);
    fillTable();
}

// Each row shows the period start of its own unit.
std::vector<PowerCsv::TableRow> PowerConsumptionDialog::tableRows() const
{
    std::vector<PowerCsv::TableRow> rows;
    for (const auto& entry : records) {
        const PowerConsumptionInfo& record = entry.second;
        rows.push_back({Group::fromId(record.grId).getQName(), Group::getNCB(record.grId).since, record});
    }
    return rows;
}

void PowerConsumptionDialog::fillTable()
{
    QTableWidget* table = ui->tableWidget;
    const std::vector<PowerCsv::TableRow> rows = tableRows();
    table->setRowCount(int(rows.size()));
    int row = 0;
    for (const PowerCsv::TableRow& line : rows) {
        fillRow(row, line);
        // The row titles need the header font; the cells get the data font.
        auto* header = new QTableWidgetItem(line.name);
        header->setFont(settings->headFont);
        table->setVerticalHeaderItem(row, header);
        ++row;
    }
    table->resizeColumnsToContents();
    fitRowHeights();
}

// The heights that resizeRowsToContents gives, without measuring every row: a row whose texts
// all fit their columns on one line with room to spare is as tall as the first such row of its
// kind, so only that one and the rows that may wrap are measured.
void PowerConsumptionDialog::fitRowHeights()
{
    QTableWidget* table = ui->tableWidget;
    QHeaderView* header = table->verticalHeader();
    const QFontMetrics metrics(settings->dataFont);
    const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1)
                        + (table->showGrid() ? 1 : 0);
    std::vector<int> room;
    for (int column = 0; column < table->columnCount(); ++column)
        room.push_back(table->columnWidth(column) - margins - spareWidth);
    int oneLine[2] = {-1, -1};
    // With updates on, each resize would place every row again to repaint from its own.
    header->setUpdatesEnabled(false);
    for (int row = 0; row < table->rowCount(); ++row) {
        const bool onlyBrightness = table->item(row, 0) == nullptr;
        int& height = oneLine[onlyBrightness ? 1 : 0];
        const bool fits = fitsOnOneLine(row, metrics, room);
        if (!fits || height < 0) {
            // Public as an item view's; the table keeps its own override protected.
            const int content = static_cast<const QAbstractItemView*>(table)->sizeHintForRow(row);
            const int measured = std::max(content, header->sectionSizeHint(row));
            const int bounded = std::min(std::max(measured, header->minimumSectionSize()), header->maximumSectionSize());
            if (fits)
                height = bounded;
            header->resizeSection(row, bounded);
        } else {
            header->resizeSection(row, height);
        }
    }
    header->setUpdatesEnabled(true);
}

// Adds up the advances of the characters: no shaping, so the room must leave some to spare.
bool PowerConsumptionDialog::fitsOnOneLine(int row, const QFontMetrics& metrics, const std::vector<int>& room) const
{
    for (int column = 0; column < int(room.size()); ++column) {
        const QTableWidgetItem* item = ui->tableWidget->item(row, column);
        if (item == nullptr)
            continue;
        int width = 0;
        for (const QChar c : item->text())
            width += metrics.horizontalAdvance(c);
        if (width > room[std::size_t(column)])
            return false;
    }
    return true;
}

void PowerConsumptionDialog::fillRow(int row, const PowerCsv::TableRow& line)
{
    const PowerFigures::Figures figures = PowerFigures::ofRecord(line.record);
    if (line.record.watt == 0) {
        // Nothing of an earlier fill may stay beside the brightness.
        clearRow(row);
        setItem(row, 2, (long long)figures.brightnessPercent, header_color_1);
        return;
    }
    const long long values[columnCount] = {(long long)figures.watt,        (long long)figures.dimmedWatt,
                                           (long long)figures.brightnessPercent, (long long)figures.totalFull,
                                           (long long)figures.totalDimmed, figures.totalSaving,
                                           0,                               (long long)figures.periodFull,
                                           (long long)figures.periodDimmed, figures.periodSaving};
    for (int column = 0; column < columnCount; ++column) {
        if (column == 6)
            setItem(row, column, line.since, colorOfColumn(column));
        else
            setItem(row, column, values[column], colorOfColumn(column));
    }
}

void PowerConsumptionDialog::clearRow(int row)
{
    for (int column = 0; column < ui->tableWidget->columnCount(); ++column)
        delete ui->tableWidget->takeItem(row, column);
}

void PowerConsumptionDialog::setItem(int row, int column, QString text, const QColor& color)
{
    QTableWidgetItem* item = ui->tableWidget->item(row, column);
    // A new item is set up before the table holds it, so the table hears of it once.
    const bool isNew = item == nullptr;
    if (isNew)
        item = new QTableWidgetItem;
    item->setText(QLatin1Char(' ') + text + QLatin1Char(' '));
    item->setTextAlignment(Qt::AlignRight);
    item->setFont(settings->dataFont);
    item->setForeground(QBrush(color, Qt::SolidPattern));
    if (isNew)
        ui->tableWidget->setItem(row, column, item);
}

void PowerConsumptionDialog::setItem(int row, int column, QDateTime time, const QColor& color)
{
    if (time.isNull())
        setItem(row, column, tr("ever"), color);
    else
        setItem(row, column, QLatin1Char(' ') + time.toString(sinceFormat) + QLatin1Char(' '), color);
}

void PowerConsumptionDialog::setItem(int row, int column, long long value, const QColor& color)
{
    setItem(row, column, QLatin1Char(' ') + QString::number(value) + QLatin1Char(' '), color);
}

QStringList PowerConsumptionDialog::columnTitles() const
{
    QStringList titles;
    for (int column = 0; ui->tableWidget->horizontalHeaderItem(column) != nullptr; ++column)
        titles << ui->tableWidget->horizontalHeaderItem(column)->text();
    return titles;
}

void PowerConsumptionDialog::exportTable(std::ostringstream& out)
{
    out << PowerCsv::text(tr("Group"), columnTitles(), tableRows()).toStdString();
}

void PowerConsumptionDialog::on_saveButton_pressed()
{
    FileDialog dialog(this, QFileDialog::AcceptSave, tr("CSV Files (*.csv)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    FileDialogFolder::remember(chosen);
    const QString path = PowerCsv::savePath(chosen);
    // The file dialog asked about the name it was given, not about the one with ".csv".
    if (path != chosen && QFileInfo::exists(path) && !confirmReplacing(path))
        return;
    runReported(this, [this, &path] { saveTo(path); });
}

bool PowerConsumptionDialog::confirmReplacing(const QString& path)
{
    return QMessageBox::question(this, tr("Enquiry"),
                                 tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void PowerConsumptionDialog::saveTo(const QString& path)
{
    qDebug() << path;
    std::ostringstream out;
    exportTable(out);
    const std::string text = out.str();
    // The previous file stays whole until every byte of the new one is written.
    const WholeFileWriter::Result result =
        WholeFileWriter::write(path, QByteArray::fromStdString(text), WholeFileWriter::LineEnds::Native);
    if (!result.opened)
        fail(tr("Unable to open file"));
    if (!result.written)
        fail(tr("Unable to write file \"%1\": %2").arg(QDir::toNativeSeparators(path), result.reason));
}

void PowerConsumptionDialog::on_exportButton_pressed()
{
    runReported(this, [this] { exportToDesktop(); });
}

// The file stays behind for the application that opens it after this returns.
void PowerConsumptionDialog::exportToDesktop()
{
    // Qt names no folder when the temporary one is missing; the file must not land in the root.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty())
        fail(tr("Unable to open file"));
    QTemporaryFile file(folder + QDir::separator() + QStringLiteral("VELTO_XXXXXX.csv"));
    file.setAutoRemove(false);
    if (!file.open())
        fail(tr("Unable to open file"));
    const QString name = file.fileName();
    file.close();
    qDebug() << name;
    std::ostringstream out;
    exportTable(out);
    const WholeFileWriter::Result result = WholeFileWriter::write(name, QByteArray::fromStdString(out.str()));
    if (!result.written) {
        // Nothing opens a table cut short.
        QFile::remove(name);
        fail(tr("Unable to write file \"%1\": %2").arg(QDir::toNativeSeparators(name), result.reason));
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(name)))
        fail(tr("No application could open \"%1\"").arg(QDir::toNativeSeparators(name)));
}

void PowerConsumptionDialog::on_printButton_pressed()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!choosePrinter(printer))
        return;
    TablePrinter(*ui->tableWidget).print(printer);
}

bool PowerConsumptionDialog::choosePrinter(QPrinter& printer)
{
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Print Power Consumption Table"));
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    return dialog.exec() == QDialog::Accepted;
}
