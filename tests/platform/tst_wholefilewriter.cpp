/*
 * Tests WholeFileWriter::write, which must either leave a file as it was or replace all of it. It
 * also tests removeLeftovers, which deletes the temporary files that killed writers left beside
 * their targets. ConstrainedSave runs a case under a file-size limit, a full file system, or a
 * locked or sticky folder. Leftovers names and plants temporary files for a given writer pid, and
 * endedWriter gives a pid whose process no longer runs. Each case checks the file's content, the
 * Result fields written, opened and reason, and the folder listing, so a stray temporary file
 * fails it.
 */
#include "constrainedsave.h"
#include "filecontent.h"
#include "leftovers.h"
#include "testpaths.h"
#include "wholefilewriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <sys/stat.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a marker, so an absent file never compares equal to real
    // content, even empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestWholeFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void keepsOrReplacesTheWholeFile_data();
    void keepsOrReplacesTheWholeFile();
    void refusesWhatIsNoFile_data();
    void refusesWhatIsNoFile();
    void reasonIsInTheUsersLanguage_data();
    void reasonIsInTheUsersLanguage();
    void removesWhatKilledWritesLeft_data();
    void removesWhatKilledWritesLeft();
    void removesWhatKilledWritesLeftBesideALinksTarget();
    void writeRemovesWhatEndedWritesOfItsFileLeft_data();
    void writeRemovesWhatEndedWritesOfItsFileLeft();
};

void TestWholeFileWriter::keepsOrReplacesTheWholeFile_data()
{
    QTest::addColumn<ConstrainedSave::Constraint>("constraint");
    // room is what the constraint still allows: the file-size limit, or the space left on the file
    // system. With 0, nothing more fits.
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QByteArray>("previous");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QString>("reason"); // empty: written

    // 14 bytes repeated 50 times makes 700 bytes. That is under 4096, so the file can be written
    // before the limit is set.
    const QByteArray previous = QByteArray("{\"old\": true}\n").repeated(50);
    // Below and above the 16 KiB that a buffered writer would hold back.
    const QByteArray buffered(6754, 'n');
    // 6754 bytes are above the 4096 limit but under 16 KiB, and 40000 bytes are above both. The
    // limit must therefore be caught whether or not the data is held back before it reaches the
    // disk.
    const QByteArray unbuffered(40000, 'n');
    // Larger than the 4096 bytes a file may grow to below.
    const QByteArray largePrevious = QByteArray("{\"old\": true}\n").repeated(500);
    const QString tooLarge = QStringLiteral("the file would be larger than allowed");
    const QString noSpace = QStringLiteral("no space left on the disk");
    const QString denied = QStringLiteral("permission denied");
    QTest::newRow("buffered past a file-size limit")
        << ConstrainedSave::FileSizeLimit << qint64(4096) << previous << buffered << tooLarge;
    QTest::newRow("unbuffered past a file-size limit")
        << ConstrainedSave::FileSizeLimit << qint64(4096) << previous << unbuffered << tooLarge;
    QTest::newRow("nothing fits under the limit")
        << ConstrainedSave::FileSizeLimit << qint64(0) << previous << buffered << tooLarge;
    QTest::newRow("new file past a file-size limit")
        << ConstrainedSave::FileSizeLimit << qint64(4096) << QByteArray() << buffered << tooLarge;
    QTest::newRow("buffered on a full file system")
        << ConstrainedSave::FullFileSystem << qint64(0) << previous << buffered << noSpace;
    QTest::newRow("unbuffered on a nearly full file system")
        << ConstrainedSave::FullFileSystem << qint64(4096) << previous << unbuffered << noSpace;
    // An empty reason means the write succeeds; in a locked folder the existing file is rewritten
    // in place.
    QTest::newRow("in place in a locked folder")
        << ConstrainedSave::LockedFolder << qint64(0) << previous << buffered << QString();
    // A shorter replacement of 700 bytes over 7000: the old tail must not remain after the new
    // content.
    QTest::newRow("in place, shorter, in a locked folder")
        << ConstrainedSave::LockedFolder << qint64(0) << largePrevious << previous << QString();
    QTest::newRow("in place past a file-size limit")
        << ConstrainedSave::LockedFolderAndFileSizeLimit << qint64(4096) << previous << buffered << tooLarge;
    QTest::newRow("in place, larger, past a file-size limit below the old size")
        << ConstrainedSave::LockedFolderAndFileSizeLimit << qint64(4096) << largePrevious << buffered << tooLarge;
    // buffered.left(5000) is shorter than the old 7000 bytes but still above 4096, so even a write
    // that shrinks the file is refused.
    QTest::newRow("in place, shorter, past a file-size limit below the old size")
        << ConstrainedSave::LockedFolderAndFileSizeLimit << qint64(4096) << largePrevious << buffered.left(5000)
        << tooLarge;
    // 700 bytes fit under 4096 although the old 7000 do not, so only the new size is held against
    // the limit.
    QTest::newRow("in place, shorter, within a file-size limit below the old size")
        << ConstrainedSave::LockedFolderAndFileSizeLimit << qint64(4096) << largePrevious << previous << QString();
    QTest::newRow("in place, larger, on a full file system")
        << ConstrainedSave::LockedFolderOnFullFileSystem << qint64(0) << previous << unbuffered << noSpace;
    // Expected to succeed: the new 700 bytes are fewer than the 7000 already stored.
    QTest::newRow("in place, shorter, on a full file system")
        << ConstrainedSave::LockedFolderOnFullFileSystem << qint64(0) << largePrevious << previous << QString();
    // A new file has nothing to rewrite in place, so in a locked folder it is refused with
    // permission denied.
    QTest::newRow("new file in a locked folder")
        << ConstrainedSave::LockedFolder << qint64(0) << QByteArray() << buffered << denied;
    QTest::newRow("in place in a sticky folder")
        << ConstrainedSave::StickyFolder << qint64(0) << previous << buffered << QString();
    QTest::newRow("new file in a sticky folder")
        << ConstrainedSave::StickyFolder << qint64(0) << QByteArray() << buffered << QString();
}

void TestWholeFileWriter::keepsOrReplacesTheWholeFile()
{
    CONSTRAINED_SAVE_CHILD(save);
    QFETCH(qint64, room);
    QFETCH(QByteArray, previous);
    QFETCH(QByteArray, replacement);
    QFETCH(QString, reason);
    QDir(save.folder()).mkdir(QStringLiteral("data"));
    const QString path = save.folder() + QStringLiteral("/data/file.json");
    // isNull, not isEmpty, marks the new-file rows, whose previous is a default QByteArray().
    if (!previous.isNull())
        writeFile(path, previous);
    // The limit is set only after the old content is written, so setting up the case is not
    // constrained.
    QVERIFY(save.constrain(room));

    const WholeFileWriter::Result result = WholeFileWriter::write(path, replacement);
    const bool written = reason.isEmpty();
    // On refusal the old content must be untouched, or, for a new-file row, the file must still be
    // absent.
    const QByteArray expected = written ? replacement : previous.isNull() ? QByteArray("<missing>") : previous;
    QCOMPARE(contentOf(path), expected);
    QCOMPARE(result.written, written);
    // No temporary file is left behind.
    const QStringList expectedEntries = QFile::exists(path) ? QStringList{QStringLiteral("file.json")} : QStringList();
    // Hidden is included so that a temporary file whose name starts with a dot would also show.
    QCOMPARE(QDir(save.folder() + QStringLiteral("/data")).entryList(QDir::Files | QDir::Hidden), expectedEntries);
    QCOMPARE(result.reason, reason);
}

void TestWholeFileWriter::refusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    QTest::newRow("folder") << "folder" << "it is a folder";
    // Written over, a FIFO or device would be replaced by a file, or block.
    QTest::newRow("fifo") << "fifo" << "it is not a regular file";
    QTest::newRow("missing folder") << "missing" << "its folder does not exist";
    // A regular file stands where the path needs a folder.
    QTest::newRow("file as folder") << "file as folder" << "a part of its path is not a folder";
}

void TestWholeFileWriter::refusesWhatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("target"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    // Mode 0600; mkfifo returns 0 on success.
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == QLatin1String("missing"))
        path = folder.filePath(QStringLiteral("missing/target"));
    if (kind == QLatin1String("file as folder")) {
        writeFile(path, "a file");
        path += QStringLiteral("/target");
    }
    // The listings before and after must match: a refused write creates nothing, not even a
    // temporary file.
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    const WholeFileWriter::Result result = WholeFileWriter::write(path, "text");
    QVERIFY(!result.written);
    // opened stays false for each refusal, so the check comes before the target is opened.
    QVERIFY(!result.opened);
    QCOMPARE(result.reason, reason);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
}

void TestWholeFileWriter::reasonIsInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("main program") << "veltozem2_de_DE.qm";
    QTest::newRow("network editor") << "radmap_de_DE.qm";
}

void TestWholeFileWriter::reasonIsInTheUsersLanguage()
{
    QFETCH(QString, catalogue);
    QTranslator german;
    QVERIFY(german.load(TestPaths::runDir() + QLatin1Char('/') + catalogue));
    // The translator is installed only around the write and removed before the local german is
    // destroyed, because the application keeps a pointer to each installed translator.
    QCoreApplication::installTranslator(&german);
    QTemporaryDir folder;
    // Writing to the folder itself draws the "it is a folder" refusal, which must come back in
    // German.
    const WholeFileWriter::Result result = WholeFileWriter::write(folder.path(), "text");
    QCoreApplication::removeTranslator(&german);
    QCOMPARE(result.reason, QStringLiteral("es ist ein Ordner"));
    QVERIFY(!result.opened);
}

void TestWholeFileWriter::removesWhatKilledWritesLeft_data()
{
    QTest::addColumn<bool>("anyWriter");
    QTest::newRow("writers that ended") << false;
    QTest::newRow("any writer") << true;
}

void TestWholeFileWriter::removesWhatKilledWritesLeft()
{
    QFETCH(bool, anyWriter);
    // endedWriter gives a pid with no running process, so files carrying it count as left by a
    // killed write.
    const qint64 ended = Leftovers::endedWriter();
    QVERIFY(ended > 0);
    // The test's own pid stands for a writer that still runs; its files go only under
    // LeftoverWriters::Any.
    const qint64 running = QCoreApplication::applicationPid();
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
    // Each file of the folder, and whether it goes.
    const QMap<QString, bool> files{
        {QStringLiteral("ncb.cnf"), false},
        {Leftovers::name(QStringLiteral("ncb.cnf"), ended), true},
        {Leftovers::name(QStringLiteral("gui.cnf"), ended), true},
        {Leftovers::name(QStringLiteral("ncb.cnf"), running), anyWriter},
        {QStringLiteral("ncb.cnf.bak"), false},
        {QStringLiteral("ncb.cnf.saving-12x-k3x9"), false},
        {QStringLiteral("ncb.cnf.saving-%1").arg(ended), false},
        {Leftovers::name(QStringLiteral("ncb.cnf"), ended) + QStringLiteral(".old"), false},
        {QStringLiteral("x") + Leftovers::name(QStringLiteral("ncb.cnf"), ended), false},
        {Leftovers::name(QStringLiteral("other.cnf"), ended), false},
    };
    // sub is a folder and never goes. kept gathers every name expected to stay and is sorted
    // before the compare.
    QStringList kept{QStringLiteral("sub")};
    for (auto file = files.begin(); file != files.end(); ++file) {
        writeFile(folder + QLatin1Char('/') + file.key(), "{ \"cut");
        if (!file.value())
            kept << file.key();
    }
    // A leftover one level down must survive, because removeLeftovers looks only in the folder
    // itself.
    QVERIFY(Leftovers::plant(folder + QStringLiteral("/sub"), QStringLiteral("ncb.cnf"), ended));
    // Not a file.
    const QString folderNamedLikeOne = Leftovers::name(QStringLiteral("gen.cnf"), ended);
    // Only files are removed, so a folder bearing a leftover's name stays.
    QVERIFY(QDir(folder).mkdir(folderNamedLikeOne));
    kept << folderNamedLikeOne;
    kept.sort();

    // Only leftovers of the listed targets go. Names around them stay: a .bak, an unrelated
    // .saving- suffix, an extra prefix or suffix, or another target's leftover.
    WholeFileWriter::removeLeftovers(folder, {QStringLiteral("ncb.cnf"), QStringLiteral("gui.cnf"), QStringLiteral("gen.cnf")},
                                     anyWriter ? WholeFileWriter::LeftoverWriters::Any
                                               : WholeFileWriter::LeftoverWriters::Ended);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), kept);
    QCOMPARE(QDir(folder + QStringLiteral("/sub")).entryList(QDir::Files),
             QStringList{Leftovers::name(QStringLiteral("ncb.cnf"), ended)});
}

void TestWholeFileWriter::removesWhatKilledWritesLeftBesideALinksTarget()
{
    const qint64 ended = Leftovers::endedWriter();
    QVERIFY(ended > 0);
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("data"));
    const QString real = home.filePath(QStringLiteral("real"));
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(real));
    writeFile(real + QStringLiteral("/site.cnf"), "{}");
    // ncb.cnf is a symbolic link to real/site.cnf. The leftover of site.cnf in real must survive;
    // only the one named after ncb.cnf in folder goes.
    QVERIFY(QFile::link(real + QStringLiteral("/site.cnf"), folder + QStringLiteral("/ncb.cnf")));
    writeFile(real + QLatin1Char('/') + Leftovers::name(QStringLiteral("site.cnf"), ended), "{ \"cut");
    writeFile(folder + QLatin1Char('/') + Leftovers::name(QStringLiteral("ncb.cnf"), ended), "{ \"cut");

    WholeFileWriter::removeLeftovers(folder, {QStringLiteral("ncb.cnf")}, WholeFileWriter::LeftoverWriters::Ended);
    QCOMPARE(QDir(real).entryList(QDir::Files), QStringList{QStringLiteral("site.cnf")});
    // System lists the link itself, so the check shows the link survives beside the absence of its
    // leftover.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{QStringLiteral("ncb.cnf")});
}

void TestWholeFileWriter::writeRemovesWhatEndedWritesOfItsFileLeft_data()
{
    // The file whose save left the temporary file, whether its writer still runs, whether the
    // save of "plan.vsc" goes through a link to it, and whether the temporary file goes.
    QTest::addColumn<QString>("leftBy");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<bool>("removed");

    QTest::newRow("ended writer") << "plan.vsc" << false << false << true;
    QTest::newRow("running writer") << "plan.vsc" << true << false << false;
    QTest::newRow("another file") << "other.vsc" << false << false << false;
    // Saving through the link writes to site.vsc, so that target's leftover, beside it, also goes.
    QTest::newRow("beside the link's target") << "site.vsc" << false << true << true;
    // The leftover named after the link itself also goes when saving through the link.
    QTest::newRow("beside the link") << "plan.vsc" << false << true << true;
}

void TestWholeFileWriter::writeRemovesWhatEndedWritesOfItsFileLeft()
{
    QFETCH(QString, leftBy);
    QFETCH(bool, running);
    QFETCH(bool, throughLink);
    QFETCH(bool, removed);
    // The running case uses the test's own pid, whose leftover must stay.
    const qint64 writer = running ? QCoreApplication::applicationPid() : Leftovers::endedWriter();
    QVERIFY(writer > 0);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.vsc"));
    // The link points at site.vsc, which does not exist yet; the write creates it through the
    // link.
    if (throughLink)
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("site.vsc")), path));
    QVERIFY(Leftovers::plant(folder.path(), leftBy, writer));

    // write removes the leftovers itself, with no separate removeLeftovers call.
    QVERIFY(WholeFileWriter::write(path, "{}").written);
    QCOMPARE(QFile::exists(folder.filePath(Leftovers::name(leftBy, writer))), !removed);
}

// GUILESS creates a QCoreApplication, which the translator test installs into.
QTEST_GUILESS_MAIN(TestWholeFileWriter)
#include "tst_wholefilewriter.moc"
