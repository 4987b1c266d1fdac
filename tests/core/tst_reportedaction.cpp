/*
 * Checks runReported, which runs an action for a parent widget, sorts what the action throws into
 * a ReportedEnd and shows a message box for each failure. ModalAnswerer is alive while the action
 * runs and gives back the titles, texts and icons of the boxes it saw, which are compared per row.
 * The German rows install a translation file from the run directory. They check that the box title
 * and the fallback text are translated, while a thrown message is shown unchanged.
 */
#include "failure.h"
#include "modalanswerer.h"
#include "reportedaction.h"
#include "testpaths.h"

#include <QTranslator>
#include <QtTest>

#include <stdexcept>

Q_DECLARE_METATYPE(ReportedEnd)

namespace {

enum class Thrown { Nothing, Failure, StandardError, Other };

// Each kind ends a different way: Nothing returns normally, Failure goes through fail(),
// StandardError throws a std::logic_error, and Other throws a plain int, outside any exception
// class.
void throwAs(Thrown thrown)
{
    switch (thrown) {
    case Thrown::Nothing:
        return;
    case Thrown::Failure:
        fail(QStringLiteral("Unable to write file \"Übersicht.csv\""));
    case Thrown::StandardError:
        throw std::logic_error("bad state");
    case Thrown::Other:
        throw 42;
    }
}

} // namespace

// This can only follow the enum's definition, and it lets QTest carry Thrown in a data column.
Q_DECLARE_METATYPE(Thrown)

class TestReportedAction : public QObject
{
    Q_OBJECT
private slots:
    void endsAndShowsBox_data();
    void endsAndShowsBox();
};

void TestReportedAction::endsAndShowsBox_data()
{
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("otherText");
    QTest::addColumn<bool>("german");
    QTest::addColumn<ReportedEnd>("end");
    QTest::addColumn<QStringList>("boxTitles");
    QTest::addColumn<QStringList>("boxTexts");

    const QString fileText = QStringLiteral("Unable to write file \"Übersicht.csv\"");
    // A normal return gives Completed and shows no box at all.
    QTest::newRow("no failure") << Thrown::Nothing << QString() << QString() << false << ReportedEnd::Completed
                                << QStringList() << QStringList();
    // With no title given, the box is titled "Error" and shows the message passed to fail().
    QTest::newRow("fail() text") << Thrown::Failure << QString() << QString() << false << ReportedEnd::StandardFailure
                                 << QStringList{"Error"} << QStringList{fileText};
    QTest::newRow("standard exception, own title")
        << Thrown::StandardError << "Fatal error" << QString() << false << ReportedEnd::StandardFailure
        << QStringList{"Fatal error"} << QStringList{"bad state"};
    // For an exception of no known type, the box shows the fallback "Undefined error" unless an
    // own text is given, as in the next row.
    QTest::newRow("other exception") << Thrown::Other << QString() << QString() << false << ReportedEnd::OtherFailure
                                     << QStringList{"Error"} << QStringList{"Undefined error"};
    QTest::newRow("other exception, own text")
        << Thrown::Other << QString() << "Unable to etablish connection with NCB" << false << ReportedEnd::OtherFailure
        << QStringList{"Error"} << QStringList{"Unable to etablish connection with NCB"};
    // Only the title is translated. The file text comes from the thrown message and stays as it
    // was.
    QTest::newRow("German: standard exception") << Thrown::Failure << QString() << QString() << true
                                                << ReportedEnd::StandardFailure << QStringList{"Fehler"}
                                                << QStringList{fileText};
    QTest::newRow("German: other exception") << Thrown::Other << QString() << QString() << true
                                             << ReportedEnd::OtherFailure << QStringList{"Fehler"}
                                             << QStringList{"Undefinierter Fehler"};
}

void TestReportedAction::endsAndShowsBox()
{
    QFETCH(Thrown, thrown);
    QFETCH(QString, title);
    QFETCH(QString, otherText);
    QFETCH(bool, german);
    QFETCH(ReportedEnd, end);
    QFETCH(QStringList, boxTitles);
    QFETCH(QStringList, boxTexts);

    QTranslator translator;
    if (german) {
        QVERIFY(translator.load(TestPaths::runDir() + QStringLiteral("/veltozem2_de_DE.qm")));
        // The translator is installed before the action runs, so the box strings are looked up in
        // German.
        QCoreApplication::installTranslator(&translator);
    }
    QWidget parent;
    // The answerer is created before runReported, so it is in place when a box opens.
    ModalAnswerer answerer;
    const ReportedEnd ended = runReported(&parent, [thrown] { throwAs(thrown); }, title, otherText);
    // Removing the translator straight after keeps later rows in English. For rows that never
    // installed it, removeTranslator just returns false.
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(ended, end);
    QCOMPARE(answerer.titles(), boxTitles);
    QCOMPARE(answerer.texts(), boxTexts);
    // Every box, whatever the kind of failure, must carry the critical icon.
    for (const ModalAnswerer::Seen& box : answerer.seen())
        QCOMPARE(box.icon, QMessageBox::Critical);
}

QTEST_MAIN(TestReportedAction)
#include "tst_reportedaction.moc"
