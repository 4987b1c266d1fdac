/*
 * Drives the power-consumption table dialog over a set of records for two registered units. init
 * gives each case a temporary folder, a main window, settings and an empty record set, and makes
 * unit 0 current with a fixed period start. Cases build a PowerConsumptionDialog over these and
 * press its buttons by object name. They then check the table cells, the CSV files written through
 * file dialogs that answerFileDialogs answers, the files handed to UrlCatcher, the PDF from
 * PdfPrintingDialog as read back by poppler tools, and the geometry kept in settings. Message
 * boxes go to ModalAnswerer, whose recorded texts and titles are compared.
 */
#include "constrainedsave.h"
#include "filecontent.h"
#include "globals.h"
#include "leftovers.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "powerconsumptiondialog.h"
#include "powerrecords.h"
#include "registryfixture.h"
#include "settings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The period start of unit 0. Its rows show it in column 6 as day.month.year hour:minute.
const QDateTime march1st(QDate(2024, 3, 1), QTime(10, 15));

// A dialog that prints into a PDF file instead of asking for a printer.
class PdfPrintingDialog : public PowerConsumptionDialog
{
public:
    using PowerConsumptionDialog::PowerConsumptionDialog;
    QString pdfPath;

protected:
    // An empty pdfPath declines, as if the operator cancelled the printer choice; the print case
    // relies on this to see that nothing is written. Otherwise output goes to that PDF file.
    bool choosePrinter(QPrinter& printer) override
    {
        if (pdfPath.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        return true;
    }
};

// Stands in for the desktop: records every URL it is asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // The URLs in the order open received them. The export cases expect two distinct ones, or
    // none.
    QList<QUrl> urls;
public slots:
    // This must stay a slot, because the handler is invoked by name. The export failure case names
    // a method that is not one, to make that call fail.
    void open(const QUrl& url) { urls << url; }
};

// Answers every file dialog: types the name in the folder as an operator would, or cancels
// when the name is empty.
void answerFileDialogs(ModalAnswerer& answerer, const QString& folder, const QString& name)
{
    answerer.answerEach<QFileDialog>([folder, name](QFileDialog* dialog) {
        if (name.isEmpty()) {
            dialog->reject();
            return true;
        }
        // Setting the folder first makes the typed name relative to it, so missing/report points
        // into a subfolder that does not exist.
        dialog->setDirectory(folder);
        return acceptFile(dialog, name);
    });
}

void press(PowerConsumptionDialog& dialog, const char* name)
{
    auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
    QVERIFY(button != nullptr);
    // A failed QVERIFY here returns from press only. The case is still marked failed, but it goes
    // on.
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
}

// The standard output of a poppler-utils program.
QString runPoppler(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // On a timeout or a non-zero exit it only warns and returns what output there was, so the
    // caller's pattern checks fail and print that output.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qWarning("%s (poppler-utils) failed", qPrintable(program));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The opening bytes of the CSV header, checked for saved and exported files alike.
const QByteArray headerStart = "Group;\"Power no dimming   [WATT]\";";

}

// Lets a PowerConsumptionInfo record travel in a QTest data column.
Q_DECLARE_METATYPE(PowerConsumptionInfo)

namespace {

}

class TestPowerConsumptionDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void emptySetShowsHeadersOnly();
    void cells_data();
    void cells();
    void rowsAreLabelledAndUseTheirOwnPeriodStart();
    void rowsAreAsTallAsTheirContents();
    void downloadWithoutLinkEmptiesTheTable();
    void enterOnlyCloses_data();
    void enterOnlyCloses();
    void save_data();
    void save();
    void saveThatDoesNotFitKeepsPreviousFile_data();
    void saveThatDoesNotFitKeepsPreviousFile();
    void csvThatCannotBeOpenedOrWrittenLeavesNoFile_data();
    void csvThatCannotBeOpenedOrWrittenLeavesNoFile();
    void saveCancelledWritesNothing();
    void saveRemovesWhatKilledSavesLeft();
    void exportHandsFileToDesktop();
    void exportFailuresAreShown_data();
    void exportFailuresAreShown();
    void printsTheWholeTableOnLandscapePages_data();
    void printsTheWholeTableOnLandscapePages();
    void geometryIsKeptAfterClose();

private:
    QTableWidget* table(PowerConsumptionDialog& dialog) { return dialog.findChild<QTableWidget*>("tableWidget"); }
    QString cell(PowerConsumptionDialog& dialog, int row, int column)
    {
        QTableWidgetItem* item = table(dialog)->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }

    // A fresh temporary folder for each case. Resetting it in cleanup removes what the case wrote.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<Settings> settings;
    // Passed to each dialog. The download case expects the dialog to empty this very set.
    PowerConsumptionInfoSet records;
};

void TestPowerConsumptionDialog::init()
{
    dir = std::make_unique<QTemporaryDir>();
    window = std::make_unique<MainWindow>();
    settings = std::make_unique<Settings>();
    // The row titles in the cases show the first unit's groups named G 3.x and the second's G
    // 200.x.
    RegistryFixture::fill({{0, 5, 3, true}, {1, 1, 200, true}});
    ncbs.units[0].since = march1st;
    currentNCB = &ncbs.units[0];
    records.clear();
}

void TestPowerConsumptionDialog::cleanup()
{
    // Cases that install UrlCatcher as the file handler leave it set, so it is removed here before
    // the next case.
    QDesktopServices::unsetUrlHandler("file");
    window.reset();
    RegistryFixture::empty();
    settings.reset();
    dir.reset();
}

void TestPowerConsumptionDialog::emptySetShowsHeadersOnly()
{
    PowerConsumptionDialog dialog(window.get(), records, settings.get());
    QCOMPARE(table(dialog)->rowCount(), 0);
    QCOMPARE(table(dialog)->columnCount(), 10);
    QCOMPARE(table(dialog)->horizontalHeaderItem(0)->text(), QStringLiteral("Power\nno dimming\n\n\n[WATT]"));
    QCOMPARE(table(dialog)->horizontalHeaderItem(6)->text(), QStringLiteral("Consumption\nsince"));
    QCOMPARE(table(dialog)->horizontalHeaderItem(3)->foreground().color(), QColor("#0000aa"));
    QCOMPARE(table(dialog)->horizontalHeaderItem(9)->foreground().color(), QColor("#00aa00"));
    // With no saved geometry the dialog opens at this size. geometryIsKeptAfterClose covers the
    // saved case.
    QCOMPARE(dialog.size(), QSize(914, 591));
}

void TestPowerConsumptionDialog::cells_data()
{
    QTest::addColumn<PowerConsumptionInfo>("record");
    QTest::addColumn<QStringList>("texts");

    const int id = RegistryFixture::idOf(5, 3, 2);
    const QString none = QStringLiteral("<none>");
    QTest::newRow("no lamp power") << powerRecord(id, 0, 255, 240000)
                                   << QStringList{none, none, "  100  ", none, none, none, none, none, none, none};
    QTest::newRow("half brightness")
        << powerRecord(id, 100, 128, 1199999, 0)
        << QStringList{"  100  ", "  50  ", "  50  ", "  999  ", "  0  ", "  999  ", "  01.03.2024 10:15  ",
                       "  0  ", "  0  ", "  0  "};
    QTest::newRow("truncated savings")
        << powerRecord(id, 1, 1, 240000, 119999)
        << QStringList{"  1  ", "  0  ", "  0  ", "  2  ", "  0  ", "  2  ", "  01.03.2024 10:15  ", "  0  ",
                       "  0  ", "  0  "};
    // Column 5 is column 3 less column 4 in each row here: 999 - 0 = 999, 2 - 0 = 2, and in this
    // row 100 - 200 = -100.
    QTest::newRow("dimmed ahead shows a negative saving")
        << powerRecord(id, 100, 0, 120000, 240000)
        << QStringList{"  100  ", "  0  ", "  0  ", "  100  ", "  200  ", "  -100  ", "  01.03.2024 10:15  ",
                       "  0  ", "  0  ", "  0  "};
}

void TestPowerConsumptionDialog::cells()
{
    QFETCH(PowerConsumptionInfo, record);
    QFETCH(QStringList, texts);
    records[record.grId] = record;
    PowerConsumptionDialog dialog(window.get(), records, settings.get());
    QStringList seen;
    for (int column = 0; column < 10; ++column)
        seen << cell(dialog, 0, column);
    QCOMPARE(seen, texts);
    QCOMPARE(table(dialog)->item(0, 2)->textAlignment(), int(Qt::AlignRight));
}

void TestPowerConsumptionDialog::rowsAreLabelledAndUseTheirOwnPeriodStart()
{
    const int ofFirst = RegistryFixture::idOf(5, 3, 2);
    const int ofSecond = RegistryFixture::idOf(1, 200, 0);
    records[ofFirst] = powerRecord(ofFirst, 100, 255);
    records[ofSecond] = powerRecord(ofSecond, 100, 255);
    PowerConsumptionDialog dialog(window.get(), records, settings.get());
    QCOMPARE(table(dialog)->rowCount(), 2);
    // The row of the second unit's first group comes before that of the current unit.
    QCOMPARE(table(dialog)->verticalHeaderItem(0)->text(), QStringLiteral("G 200.1"));
    QCOMPARE(table(dialog)->verticalHeaderItem(1)->text(), QStringLiteral("G 3.3"));
    // The current unit is 5.3; the row of 1.200 shows that unit's own, never cleared period.
    QCOMPARE(cell(dialog, 0, 6), QStringLiteral(" ever "));
    QCOMPARE(cell(dialog, 1, 6), QStringLiteral("  01.03.2024 10:15  "));

    const QString path = dir->filePath("table.csv");
    ModalAnswerer answerer;
    // One answerer takes message boxes. The other, with no button, takes the file dialog, which
    // types table.csv into the temporary folder.
    ModalAnswerer fileDialog(QMessageBox::NoButton);
    answerFileDialogs(fileDialog, dir->path(), "table.csv");
    press(dialog, "saveButton");
    const QList<QByteArray> lines = fileBytes(path).split('\n');
    // In the CSV the padding is gone and fields are split by semicolons. The other unit's period
    // start is left empty rather than written as ever.
    QCOMPARE(lines.value(1), QByteArray("G 200.1;100;100;100;0;0;0;;0;0;0"));
    QCOMPARE(lines.value(2), QByteArray("G 3.3;100;100;100;0;0;0;01.03.2024 10:15;0;0;0"));
    // No message box came up, so this save needed no confirmation.
    QCOMPARE(answerer.count(), 0);
}

// Measured row by row, the rows keep their heights: those without lamp power, and one far down
// whose number is too wide for the column that the first thousand rows sized.
void TestPowerConsumptionDialog::rowsAreAsTallAsTheirContents()
{
    // n / 16 + 1 walks the middle argument from 1 to 75 and n % 16 walks the last, so n = 1199
    // gives idOf(1, 75, 15). Each n divisible by 3 gets 0 as the first figure of its record.
    for (int n = 0; n < 1200; ++n) {
        const int id = RegistryFixture::idOf(1, std::uint8_t(1 + n / 16), unsigned(n % 16));
        records[id] = powerRecord(id, n % 3 == 0 ? 0 : 100, 255, 120000);
    }
    const int wide = RegistryFixture::idOf(1, 75, 5);
    // This replaces the record of n = 74 × 16 + 5 = 1189, far below the first thousand rows.
    records[wide] = powerRecord(wide, 65535, 255, 0xffffffffffff);
    PowerConsumptionDialog dialog(window.get(), records, settings.get());
    QTableWidget* shown = table(dialog);
    QList<int> heights;
    for (int row = 0; row < shown->rowCount(); ++row)
        heights << shown->rowHeight(row);

    // If the dialog had already sized each row by its contents, measuring again changes no height.
    shown->resizeRowsToContents();
    QList<int> measured;
    for (int row = 0; row < shown->rowCount(); ++row)
        measured << shown->rowHeight(row);
    QCOMPARE(heights, measured);
}

void TestPowerConsumptionDialog::downloadWithoutLinkEmptiesTheTable()
{
    const int id = RegistryFixture::idOf(5, 3, 2);
    records[id] = powerRecord(id, 100, 255);
    PowerConsumptionDialog dialog(window.get(), records, settings.get());
    dialog.show();
    QCOMPARE(table(dialog)->rowCount(), 1);
    press(dialog, "queryButton");
    // With no link, the query clears the caller's set as well as the table.
    QVERIFY(records.empty());
    QCOMPARE(table(dialog)->rowCount(), 0);
}

void TestPowerConsumptionDialog::enterOnlyCloses_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("table") << "tableWidget";
    QTest::newRow("Download") << "queryButton";
    QTest::newRow("Clear Periode") << "clearButton";
}

// Download without a link would empty the table; Clear would ask first.
void TestPowerConsumptionDialog::enterOnlyCloses()
{
    QFETCH(QString, focus);
    const int id = RegistryFixture::idOf(5, 3, 2);
    records[id] = powerRecord(id, 100, 255);
    ModalAnswerer answerer;
    PowerConsumptionDialog dialog(window.get(), records, settings.get());
    dialog.show();
    // Focus only takes hold in the active window, so the case waits for activation before focusing
    // the target.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* target = dialog.findChild<QWidget*>(focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    // Return closed the dialog without downloading or clearing: the record and its row remain, and
    // no box was answered.
    QCOMPARE(records.size(), size_t(1));
    QCOMPARE(table(dialog)->rowCount(), 1);
    QCOMPARE(answerer.count(), 0);
}

void TestPowerConsumptionDialog::save_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("boxes");

    const QStringList none;
    const QString replace = QStringLiteral("report.csv already exists.\nDo you want to replace it?");
    QTest::newRow("new name") << "report" << "" << int(QMessageBox::Yes) << "report.csv" << none;
    QTest::newRow("csv kept") << "report.csv" << "" << int(QMessageBox::Yes) << "report.csv" << none;
    // A name without a lower-case .csv ending gets one appended, so report.CSV is saved as
    // report.CSV.csv.
    QTest::newRow("upper-case extension") << "report.CSV" << "" << int(QMessageBox::Yes) << "report.CSV.csv" << none;
    // The replace question concerns the name after appending, report.csv, not the typed report.
    QTest::newRow("appended name exists, replace")
        << "report" << "report.csv" << int(QMessageBox::Yes) << "report.csv" << QStringList{replace};
    QTest::newRow("appended name exists, keep")
        << "report" << "report.csv" << int(QMessageBox::No) << "" << QStringList{replace};
    // A folder that does not exist fails at opening, and Ok dismisses the error.
    QTest::newRow("missing folder") << "missing/report" << "" << int(QMessageBox::Ok) << ""
                                    << QStringList{"Unable to open file"};
}

void TestPowerConsumptionDialog::save()
{
    QFETCH(QString, chosen);
    QFETCH(QString, existing);
    QFETCH(int, answer);
    QFETCH(QString, written);
    QFETCH(QStringList, boxes);

    boxes.replaceInStrings(QStringLiteral("%1"), QDir::toNativeSeparators(dir->path()));
    const QByteArray old = "old contents\n";
    if (!existing.isEmpty())
        writeFile(dir->filePath(existing), old);
    const int id = RegistryFixture::idOf(5, 3, 3);
    // Group index 3 of the first unit is labelled G 3.4. This record leaves all but column 3 empty
    // in the CSV line the case expects.
    records[id] = powerRecord(id, 0, 128);
    PowerConsumptionDialog dialog(window.get(), records, settings.get());
    ModalAnswerer answerer{QMessageBox::StandardButton(answer)};
    ModalAnswerer fileDialog(QMessageBox::NoButton);
    answerFileDialogs(fileDialog, dir->path(), chosen);
    press(dialog, "saveButton");

    QCOMPARE(answerer.texts(), boxes);
    if (!written.isEmpty()) {
        const QByteArray text = fileBytes(dir->filePath(written));
        QVERIFY2(text.startsWith(headerStart), text.constData());
        QVERIFY(text.endsWith("\"Saving this periode   [kWh]\"\nG 3.4;;;50;;;;;;;\n"));
    }
    // When the operator kept the old file, it is unchanged byte for byte.
    if (!existing.isEmpty() && written.isEmpty())
        QCOMPARE(fileBytes(dir->filePath(existing)), old);
    const QStringList files = QDir(dir->path()).entryList(QDir::Files);
    // One file remains after a write or when an old file was kept, and none otherwise, so no
    // temporary is left beside it.
    QCOMPARE(files.size(), written.isEmpty() ? (existing.isEmpty() ? 0 : 1) : 1);
}

void TestPowerConsumptionDialog::saveThatDoesNotFitKeepsPreviousFile_data()
{
    ConstrainedSave::addStandardRows();
}

void TestPowerConsumptionDialog::saveThatDoesNotFitKeepsPreviousFile()
{
    CONSTRAINED_SAVE_CHILD(constrained);
    QFETCH(bool, written);
    QFETCH(QString, reason);
    const QString path = constrained.folder() + QStringLiteral("/report.csv");
    // 35 lines of 22 bytes make a 770-byte file, which is the room that constrain allows below.
    const QByteArray previous = QByteArray("an earlier report;1;2\n").repeated(35);
    writeFile(path, previous);
    for (int index = 0; index < 16; ++index) {
        const int id = RegistryFixture::idOf(5, 3, index);
        records[id] = powerRecord(id, 100, 128, 2400000, 1200000);
    }
    PowerConsumptionDialog dialog(window.get(), records, settings.get());
    ModalAnswerer answerer{QMessageBox::Yes};
    ModalAnswerer fileDialog(QMessageBox::NoButton);
    answerFileDialogs(fileDialog, constrained.folder(), QStringLiteral("report"));
    // The new table is larger than the old file.
    QVERIFY(constrained.constrain(previous.size()));
    press(dialog, "saveButton");

    // The replace question comes first in both outcomes. A failed write adds an error naming the
    // file and the reason, and the old bytes stay.
    QStringList boxes{QStringLiteral("report.csv already exists.\nDo you want to replace it?")};
    if (!written)
        boxes << QStringLiteral("Unable to write file \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
    QCOMPARE(answerer.texts(), boxes);
    // The last box's title tells the outcomes apart: the question is titled Enquiry, the error
    // Error.
    QCOMPARE(answerer.titles().constLast(), written ? QStringLiteral("Enquiry") : QStringLiteral("Error"));
    if (written)
        QVERIFY(fileBytes(path).endsWith("\nG 3.16;100;50;50;2000;1000;1000;01.03.2024 10:15;0;0;0\n"));
    else
        QCOMPARE(fileBytes(path), previous);
    QStringList expectedFiles{"report.csv"};
    if (constraint == ConstrainedSave::FullFileSystem)
        expectedFiles.prepend(QStringLiteral("filler"));
    // Only the report remains, plus the filler on a full file system; no temporary file is left.
    QCOMPARE(QDir(constrained.folder()).entryList(QDir::Files | QDir::Hidden), expectedFiles);
}

void TestPowerConsumptionDialog::csvThatCannotBeOpenedOrWrittenLeavesNoFile_data()
{
    QTest::addColumn<ConstrainedSave::Constraint>("constraint");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text"); // %1: the file

    QTest::newRow("save into a locked folder")
        << ConstrainedSave::LockedFolder << qint64(0) << "saveButton" << "Unable to open file";
    QTest::newRow("export into a locked folder")
        << ConstrainedSave::LockedFolder << qint64(0) << "exportButton" << "Unable to open file";
    QTest::newRow("export past a file-size limit")
        << ConstrainedSave::FileSizeLimit << qint64(100) << "exportButton"
        << "Unable to write file \"%1\": the file would be larger than allowed";
    QTest::newRow("export on a full file system")
        << ConstrainedSave::FullFileSystem << qint64(0) << "exportButton"
        << "Unable to write file \"%1\": no space left on the disk";
}

// Nothing is left for the desktop or the operator to take for the table.
void TestPowerConsumptionDialog::csvThatCannotBeOpenedOrWrittenLeavesNoFile()
{
    CONSTRAINED_SAVE_CHILD(constrained);
    QFETCH(qint64, room);
    QFETCH(QString, button);
    QFETCH(QString, text);
    for (int index = 0; index < 16; ++index) {
        const int id = RegistryFixture::idOf(5, 3, index);
        records[id] = powerRecord(id, 100, 128, 2400000, 1200000);
    }
    // Pointing TMPDIR at the constrained folder puts the export's temporary file under the same
    // limit.
    qputenv("TMPDIR", QFile::encodeName(constrained.folder()));
    UrlCatcher desktop;
    QDesktopServices::setUrlHandler("file", &desktop, "open");
    PowerConsumptionDialog dialog(window.get(), records, settings.get());
    ModalAnswerer answerer;
    ModalAnswerer fileDialog(QMessageBox::NoButton);
    answerFileDialogs(fileDialog, constrained.folder(), QStringLiteral("report"));
    QVERIFY(constrained.constrain(room));
    press(dialog, qPrintable(button));

    QCOMPARE(answerer.titles(), QStringList{"Error"});
    QCOMPARE(answerer.count(), 1);
    // The temporary file that could not be written is named.
    const QString folder = QDir::toNativeSeparators(constrained.folder() + QLatin1Char('/'));
    // The temporary name is VELTO_, then six characters other than a slash, then .csv, inside the
    // folder.
    const QString temporary = QRegularExpression::escape(folder) + QStringLiteral("VELTO_[^/]{6}\\.csv");
    QStringList parts = text.split(QStringLiteral("%1"));
    for (QString& part : parts)
        part = QRegularExpression::escape(part);
    // Each literal piece of the row text is escaped, and the pieces are joined by the
    // temporary-file pattern so the message must match from start to end. A text without %1 stays
    // one literal piece.
    const QRegularExpression expected(QLatin1Char('^') + parts.join(temporary) + QLatin1Char('$'));
    QVERIFY2(expected.match(answerer.texts().constFirst()).hasMatch(), qPrintable(answerer.texts().constFirst()));
    // Nothing was handed to the desktop for a file that failed.
    QVERIFY(desktop.urls.isEmpty());
    const QStringList expectedFiles =
        constraint == ConstrainedSave::FullFileSystem ? QStringList{"filler"} : QStringList();
    QCOMPARE(QDir(constrained.folder()).entryList(QDir::Files | QDir::Hidden), expectedFiles);
}

void TestPowerConsumptionDialog::saveCancelledWritesNothing()
{
    PowerConsumptionDialog dialog(window.get(), records, settings.get());
    ModalAnswerer answerer;
    ModalAnswerer fileDialog(QMessageBox::NoButton);
    // An empty name makes the file dialog reject, so the save stops before any box or file.
    answerFileDialogs(fileDialog, dir->path(), QString());
    press(dialog, "saveButton");
    QCOMPARE(answerer.count(), 0);
    QVERIFY(QDir(dir->path()).entryList(QDir::Files).isEmpty());
}

// A killed save leaves its temporary file beside the table; the next save of that table takes
// it, but not that of a save that still runs.
void TestPowerConsumptionDialog::saveRemovesWhatKilledSavesLeft()
{
    // The id of a process that has ended, used to tag the leftover of a killed save.
    const qint64 killed = Leftovers::endedWriter();
    QVERIFY(killed > 0);
    const qint64 running = QCoreApplication::applicationPid();
    QVERIFY(Leftovers::plant(dir->path(), QStringLiteral("report.csv"), killed));
    QVERIFY(Leftovers::plant(dir->path(), QStringLiteral("report.csv"), running));
    PowerConsumptionDialog dialog(window.get(), records, settings.get());
    ModalAnswerer answerer;
    ModalAnswerer fileDialog(QMessageBox::NoButton);
    answerFileDialogs(fileDialog, dir->path(), QStringLiteral("report.csv"));
    press(dialog, "saveButton");

    QCOMPARE(answerer.texts(), QStringList());
    // The killed save's leftover is gone. The one tagged with this process's own id, a save still
    // running, is kept.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("report.csv"), Leftovers::name(QStringLiteral("report.csv"), running)}));
}

void TestPowerConsumptionDialog::exportHandsFileToDesktop()
{
    const QString tmp = dir->filePath("tmp");
    QVERIFY(QDir().mkpath(tmp));
    qputenv("TMPDIR", tmp.toUtf8());
    UrlCatcher desktop;
    QDesktopServices::setUrlHandler("file", &desktop, "open");
    PowerConsumptionDialog dialog(window.get(), records, settings.get());
    ModalAnswerer answerer;

    // Two exports must yield two different temporary files, and both are still present after the
    // hand-over.
    press(dialog, "exportButton");
    press(dialog, "exportButton");
    QCOMPARE(answerer.count(), 0);
    QCOMPARE(desktop.urls.size(), 2);
    QVERIFY(desktop.urls[0] != desktop.urls[1]);
    for (const QUrl& url : desktop.urls) {
        QVERIFY(url.isLocalFile());
        const QFileInfo file(url.toLocalFile());
        QCOMPARE(file.absolutePath(), QDir(tmp).absolutePath());
        QVERIFY2(QRegularExpression("^VELTO_[^/]{6}\\.csv$").match(file.fileName()).hasMatch(),
                 qPrintable(file.fileName()));
        QVERIFY(file.exists());
        QVERIFY(fileBytes(file.filePath()).startsWith(headerStart));
    }
    qunsetenv("TMPDIR");
}

void TestPowerConsumptionDialog::exportFailuresAreShown_data()
{
    QTest::addColumn<bool>("tmpExists");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("text");
    QTest::newRow("no temporary folder") << false << true << "Unable to open file";
    QTest::newRow("desktop refuses") << true << false << "No application could open \"%1\"";
}

void TestPowerConsumptionDialog::exportFailuresAreShown()
{
    QFETCH(bool, tmpExists);
    QFETCH(bool, handled);
    QFETCH(QString, text);

    const QString tmp = dir->filePath("tmp");
    // Without the folder the temporary file cannot be opened, and an error box reports it.
    if (tmpExists)
        QVERIFY(QDir().mkpath(tmp));
    qputenv("TMPDIR", tmp.toUtf8());
    UrlCatcher desktop;
    // A handler that is no slot makes the desktop hand-over fail.
    QDesktopServices::setUrlHandler("file", &desktop, handled ? "open" : "missing");
    // The warning from the missing slot is expected here. QTest fails the case if the warning does
    // not appear.
    if (!handled)
        QTest::ignoreMessage(QtWarningMsg, "QMetaObject::invokeMethod: No such method UrlCatcher::missing(QUrl)");
    PowerConsumptionDialog dialog(window.get(), records, settings.get());
    ModalAnswerer answerer;
    press(dialog, "exportButton");
    qunsetenv("TMPDIR");

    QCOMPARE(answerer.titles(), QStringList{"Error"});
    // The one file left in the folder is the refused export, and the error message names its path.
    const QStringList kept = QDir(tmp).entryList(QDir::Files);
    // The refused file is kept and named.
    if (text.contains("%1"))
        text = text.arg(QDir(tmp).filePath(kept.value(0)));
    QCOMPARE(answerer.texts(), QStringList{text});
    QVERIFY(desktop.urls.isEmpty());
}

void TestPowerConsumptionDialog::printsTheWholeTableOnLandscapePages_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("dataPointSize");
    QTest::addColumn<bool>("severalPages");

    // One row fits on one page. 32 rows in a larger data font must spill onto more pages.
    QTest::newRow("one row") << 1 << 10 << false;
    QTest::newRow("more rows than a page holds") << 32 << 16 << true;
}

// The dialog at its size shows neither every column nor every row; the print holds them all.
void TestPowerConsumptionDialog::printsTheWholeTableOnLandscapePages()
{
    QFETCH(int, groups);
    QFETCH(int, dataPointSize);
    QFETCH(bool, severalPages);

    QStringList rowNames;
    for (int index = 0; index < groups; ++index) {
        // Indexes 0 to 15 are the first unit's groups, G 3.1 to G 3.16; from 16 on they are the
        // second unit's, so index 20 is idOf(1, 200, 4), named G 200.5.
        const int id = index < 16 ? RegistryFixture::idOf(5, 3, unsigned(index)) : RegistryFixture::idOf(1, 200, unsigned(index - 16));
        records[id] = powerRecord(id, 100, 128, 2400000, 1200000);
        rowNames << (index < 16 ? QStringLiteral("G 3.%1").arg(index + 1) : QStringLiteral("G 200.%1").arg(index - 15));
    }
    settings->dataFont.setPointSize(dataPointSize);
    PdfPrintingDialog dialog(window.get(), records, settings.get());
    dialog.show();

    press(dialog, "printButton");
    // With pdfPath still empty, choosePrinter declines and no file appears.
    QVERIFY(QDir(dir->path()).entryList(QDir::Files).isEmpty());

    dialog.pdfPath = dir->filePath("table.pdf");
    press(dialog, "printButton");
    const QString info = runPoppler("pdfinfo", {dialog.pdfPath});
    const QRegularExpressionMatch pageCount =
        QRegularExpression("^Pages:\\s+(\\d+)$", QRegularExpression::MultilineOption).match(info);
    QVERIFY2(pageCount.hasMatch(), qPrintable(info));
    const int pages = pageCount.captured(1).toInt();
    QCOMPARE(pages > 1, severalPages);
    const QRegularExpressionMatch size =
        QRegularExpression("^Page size:\\s+([0-9.]+) x ([0-9.]+) pts", QRegularExpression::MultilineOption).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    // Width above height means a landscape page.
    QVERIFY2(size.captured(1).toDouble() > size.captured(2).toDouble(), qPrintable(info));

    QStringList titleWords;
    for (int column = 0; column < table(dialog)->columnCount(); ++column)
        titleWords << table(dialog)->horizontalHeaderItem(column)->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    QString allPages;
    for (int page = 1; page <= pages; ++page) {
        const QString text = runPoppler("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout", dialog.pdfPath, "-"});
        const QStringList words = text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        for (const QString& word : titleWords)
            QVERIFY2(words.contains(word), qPrintable(QStringLiteral("page %1 lacks %2").arg(page).arg(word)));
        // A button caption on a page would mean the dialog itself was printed.
        for (const char* button : {"Download", "Save", "Export", "Print", "Clear", "Periode", "Close"})
            QVERIFY2(!words.contains(QLatin1String(button)), button);
        allPages += text;
    }
    for (const QString& name : rowNames) {
        const QRegularExpression shown(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(name)));
        // Each row title appears once over all pages, so no row is lost or repeated across page
        // breaks.
        QCOMPARE(allPages.count(shown), 1);
    }
    // The row titles are printed at a size that can be read, not shrunk to fit one page.
    const QString boxes = runPoppler("pdftotext", {"-bbox", dialog.pdfPath, "-"});
    // Each match is the box of a lone word G, read from the -bbox output.
    QRegularExpressionMatchIterator titles =
        QRegularExpression(R"re(yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">G</word>)re").globalMatch(boxes);
    int titlesSeen = 0;
    for (; titles.hasNext(); ++titlesSeen) {
        const QRegularExpressionMatch title = titles.next();
        // The height of the word in points is yMax less yMin.
        const double points = title.captured(2).toDouble() - title.captured(1).toDouble();
        QVERIFY2(points >= 6, qPrintable(QString::number(points)));
    }
    // The case expects exactly one such G for each row title.
    QCOMPARE(titlesSeen, groups);
    // Every figure of the last row is there: all ten columns fit the page.
    QVERIFY2(allPages.contains(QRegularExpression("100\\s+50\\s+50\\s+2000\\s+1000\\s+1000")), qPrintable(allPages));
}

void TestPowerConsumptionDialog::geometryIsKeptAfterClose()
{
    {
        // The inner scope destroys this dialog, so the second one below can read only what closing
        // saved.
        PowerConsumptionDialog dialog(window.get(), records, settings.get());
        dialog.show();
        dialog.resize(640, 480);
        QVERIFY(settings->pctGeometry.empty());
        press(dialog, "closeButton");
        QVERIFY(!dialog.isVisible());
    }
    // Closing stored the geometry in the shared settings, and the next dialog opens at that size.
    QVERIFY(!settings->pctGeometry.empty());
    PowerConsumptionDialog again(window.get(), records, settings.get());
    QCOMPARE(again.size(), QSize(640, 480));
}

QTEST_MAIN(TestPowerConsumptionDialog)
#include "tst_powerconsumptiondialog.moc"
