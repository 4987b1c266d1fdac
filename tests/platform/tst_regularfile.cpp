#include "regularfile.h"
#include "specialpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

const int contentSize = 70000;

} // namespace

class TestRegularFile : public QObject
{
    Q_OBJECT

private slots:
    void readsOnlyARegularFileWithinItsCap_data();
    void readsOnlyARegularFileWithinItsCap();
    void absentIsNothingAtAll_data();
    void absentIsNothingAtAll();

private:
    QTemporaryDir dir;
};

void TestRegularFile::readsOnlyARegularFileWithinItsCap_data()
{
    QTest::addColumn<SpecialPaths::Kind>("kind");
    QTest::addColumn<qint64>("sizeCap");
    QTest::addColumn<QString>("reason"); // empty: read

    // The content, larger than one piece of the read, fills the cap exactly.
    for (const SpecialPaths::Case& path : SpecialPaths::cases())
        QTest::newRow(path.name) << path.kind << qint64(contentSize) << path.reason;
    QTest::newRow("a byte over the cap") << SpecialPaths::Regular << qint64(contentSize - 1)
                                         << "it is larger than a file of its kind can be";
}

void TestRegularFile::readsOnlyARegularFileWithinItsCap()
{
    QFETCH(SpecialPaths::Kind, kind);
    QFETCH(qint64, sizeCap);
    QFETCH(QString, reason);
    // "link to /dev/zero" names no file.
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString path = dir.filePath(name);
    const QByteArray content(contentSize, 'x');
    QVERIFY(SpecialPaths::make(path, kind, content));
    const SpecialPaths::FifoWatchdog watchdog(path);

    QByteArray read("left over");
    RegularFile::Problem problem;
    {
        std::optional<SpecialPaths::UnprivilegedFileAccess> unprivileged;
        if (kind == SpecialPaths::Unreadable && !unprivileged.emplace().active())
            QSKIP("the file access rights of this thread cannot be dropped");
        problem = RegularFile::read(path, sizeCap, read);
    }
    QVERIFY2(!watchdog.fired(), "the read waited on the FIFO");
    QCOMPARE(RegularFile::reason(problem), reason);
    QCOMPARE(read, reason.isEmpty() ? content : QByteArray());
    QVERIFY(SpecialPaths::isStill(path, kind));
}

void TestRegularFile::absentIsNothingAtAll_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("absent");

    QTest::newRow("nothing") << "none" << true;
    QTest::newRow("below a file") << "file/none" << true;
    QTest::newRow("dangling link") << "link" << false;
    QTest::newRow("regular file") << "file" << false;
}

void TestRegularFile::absentIsNothingAtAll()
{
    QFETCH(QString, name);
    QFETCH(bool, absent);
    QTemporaryDir folder;
    QVERIFY(SpecialPaths::make(folder.filePath("file"), SpecialPaths::Regular, "x"));
    QVERIFY(SpecialPaths::make(folder.filePath("link"), SpecialPaths::DanglingLink, QByteArray()));
    QCOMPARE(RegularFile::isAbsent(folder.filePath(name)), absent);
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
