#include "constrainedsave.h"
#include "wholefilewriter.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void putFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestWholeFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void keepsOrReplacesTheWholeFile_data();
    void keepsOrReplacesTheWholeFile();
};

void TestWholeFileWriter::keepsOrReplacesTheWholeFile_data()
{
    QTest::addColumn<ConstrainedSave::Constraint>("constraint");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QByteArray>("previous");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<bool>("written");

    const QByteArray previous = QByteArray("{\"old\": true}\n").repeated(50);
    // Under 16 KiB a write only fills Qt's buffer; above it goes to the system at once.
    const QByteArray buffered(6754, 'n');
    const QByteArray unbuffered(40000, 'n');
    QTest::newRow("buffered past a file-size limit")
        << ConstrainedSave::FileSizeLimit << qint64(4096) << previous << buffered << false;
    QTest::newRow("unbuffered past a file-size limit")
        << ConstrainedSave::FileSizeLimit << qint64(4096) << previous << unbuffered << false;
    QTest::newRow("nothing fits under the limit")
        << ConstrainedSave::FileSizeLimit << qint64(0) << previous << buffered << false;
    QTest::newRow("new file past a file-size limit")
        << ConstrainedSave::FileSizeLimit << qint64(4096) << QByteArray() << buffered << false;
    QTest::newRow("buffered on a full file system")
        << ConstrainedSave::FullFileSystem << qint64(0) << previous << buffered << false;
    QTest::newRow("unbuffered on a nearly full file system")
        << ConstrainedSave::FullFileSystem << qint64(4096) << previous << unbuffered << false;
    QTest::newRow("in place in a locked folder")
        << ConstrainedSave::LockedFolder << qint64(0) << previous << buffered << true;
    QTest::newRow("in place past a file-size limit")
        << ConstrainedSave::LockedFolderAndFileSizeLimit << qint64(4096) << previous << buffered << false;
    QTest::newRow("new file in a locked folder")
        << ConstrainedSave::LockedFolder << qint64(0) << QByteArray() << buffered << false;
}

void TestWholeFileWriter::keepsOrReplacesTheWholeFile()
{
    CONSTRAINED_SAVE_CHILD(save);
    QFETCH(qint64, room);
    QFETCH(QByteArray, previous);
    QFETCH(QByteArray, replacement);
    QFETCH(bool, written);
    QDir(save.folder()).mkdir(QStringLiteral("data"));
    const QString path = save.folder() + QStringLiteral("/data/file.json");
    if (!previous.isNull())
        putFile(path, previous);
    QVERIFY(save.constrain(room));

    QString reason;
    QCOMPARE(WholeFileWriter::write(path, replacement, &reason), written);
    QCOMPARE(reason.isEmpty(), written);
    const QByteArray expected = written ? replacement : previous.isNull() ? QByteArray("<missing>") : previous;
    QCOMPARE(contentOf(path), expected);
    // No temporary file is left behind.
    const QStringList expectedEntries = QFile::exists(path) ? QStringList{QStringLiteral("file.json")} : QStringList();
    QCOMPARE(QDir(save.folder() + QStringLiteral("/data")).entryList(QDir::Files | QDir::Hidden), expectedEntries);
}

QTEST_GUILESS_MAIN(TestWholeFileWriter)
#include "tst_wholefilewriter.moc"
