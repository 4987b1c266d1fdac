// The network file as a whole: start-up, write-back on OK, Apply and close, the default
// network, creating, deleting, importing and exporting.
#include "constrainedsave.h"
#include "editorfixture.h"
#include "endonrequest.h"
#include "leftovers.h"
#include "modalanswerer.h"
#include "treefixture.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QtTest>

#include <csignal>

namespace {

// One radio port, COM3, with master identifier 7 and one device with submaster identifier 4. It
// gives no retries or delay, so the tree shows 5 and 5000 for both. Several tests compare the file
// with these exact bytes after steps that must not write it, so any reformatting of the text
// breaks them.
const QByteArray radioNetwork = R"({"net": [{"name": "COM3", "type": "lrr", "master_id": 7, "ncbs": [{"submaster_id": 4}]}]})";

// The exact bytes the default network has when oneAdapter is present: COM5 as "ignored" with
// master identifier 0, retries 5 and delay 5000. The keys are in alphabetical order, there is
// four-space indentation and a trailing newline. The comparison is byte for byte, so spacing and
// key order count as much as the values do.
const QByteArray com5Unused = R"({
    "net": [
        {
            "delay": 5000,
            "master_id": 0,
            "name": "COM5",
            "ncbs": [
            ],
            "retries": 5,
            "type": "ignored"
        }
    ]
}
)";

// The default network when no present port passes the adapter filter, as with the single
// serial8250 port in startWithoutFile's data. The file then holds only the direct port "auto",
// with no other keys.
const QByteArray autoDirect = R"({
    "net": [
        {
            "name": "auto",
            "type": "direct"
        }
    ]
}
)";

// Types the path into the focused name field, as a user would: selectFile() leaves a field
// that has the focus as it is, so that the dialog would accept nothing.
void chooseFile(const QString& path)
{
    // Registers the handler for the next file dialog only, so it must be called before the action
    // that opens that dialog is triggered.
    ModalAnswerer::onNext<QFileDialog>([path](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name != nullptr);
        // Activation and focus arrive through the event loop, so QTRY_VERIFY keeps polling until
        // the field really has the focus before the text is set.
        dialog->activateWindow();
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        name->setText(path);
        // QFileDialog declares accept() protected. Calling it through QDialog still reaches the
        // file dialog's own accept() virtually, and that reads the typed name.
        static_cast<QDialog*>(dialog)->accept();
    });
}

void cancelFileDialog()
{
    // Rejects the next file dialog, so the triggering action sees a cancelled choice.
    ModalAnswerer::onNext<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
}

// Any change through the window's own operations.
void change(MainWindow& window)
{
    // Adds the port COM8, which is in no fixture network. A changed window is therefore marked
    // modified, and every later write contains "COM8", which the tests search for.
    window.addNetworkPort(QStringLiteral("COM8"), NetworkPortItem::DIRECT, 0);
}

} // namespace

class TestFileOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startWithoutFile_data();
    void startWithoutFile();
    void startWithFileMergesPresentPorts();
    void startWithBadFileFails();
    void startRemovesWhatKilledSavesLeft();
    void createNetworkAfterDeclining();
    void deleteNetwork_data();
    void deleteNetwork();
    void writeBack_data();
    void writeBack();
    void failedWriteKeepsWindowAndChanges_data();
    void failedWriteKeepsWindowAndChanges();
    void endRequestWithUnwritableChangesEndsWithFailure();
    void applyKeepsOrReplacesWholeFile_data();
    void applyKeepsOrReplacesWholeFile();
    void cancelAsksWhatToDoWithChanges_data();
    void cancelAsksWhatToDoWithChanges();
    void exportWritesChosenFile();
    void importReplacesTree();
    void failedImportKeepsTree();
    void cancelledFileDialogsChangeNothing();

private:
    // Makes the network file unwritable: a folder takes its place.
    void blockNetworkFile();

    // Rebuilt by init() and dropped by cleanup(). QtTest runs these around each test function and
    // each data row, so no row sees files or windows left by another.
    std::unique_ptr<EditorFixture> fixture;
};

void TestFileOperations::init()
{
    fixture = std::make_unique<EditorFixture>();
}

void TestFileOperations::cleanup()
{
    fixture.reset();
}

void TestFileOperations::blockNetworkFile()
{
    // The file is removed first, so that mkpath can create a folder at its path. The folder holds
    // a subfolder, "in the way".
    QFile::remove(fixture->networkFile());
    QVERIFY(QDir().mkpath(fixture->networkFile() + QStringLiteral("/in the way")));
}

void TestFileOperations::startWithoutFile_data()
{
    QTest::addColumn<PortList>("ports");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("tree");

    // With the adapter present and the answer yes, COM5 is written and shown as a present, unused
    // port.
    QTest::newRow("adapter, yes") << oneAdapter << true << com5Unused
                                  << QStringList{"COM5 present=1 type=0 master=0 retries=5 delay=5000 | COM5 | Not used"};
    QTest::newRow("no adapter, yes") << PortList{{"ttyS0", "serial8250"}} << true << autoDirect
                                     << QStringList{"auto present=0 type=1 master=0 retries=5 delay=5000 | auto | Direct NCB"};
    // On no, no file exists, so fixture->network() is compared with an empty QByteArray and the
    // tree stays empty.
    QTest::newRow("no") << oneAdapter << false << QByteArray() << QStringList();
}

void TestFileOperations::startWithoutFile()
{
    QFETCH(PortList, ports);
    QFETCH(bool, yes);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, tree);

    MainWindow& window = fixture->open(ports);
    ModalAnswerer answerer(yes ? QMessageBox::Yes : QMessageBox::No);
    // load() succeeds whether the question is answered yes or no; only the file and the tree
    // differ.
    QVERIFY(window.load());
    QCOMPARE(answerer.titles(), QStringList{"Enquiry"});
    QCOMPARE(answerer.texts(), QStringList{"Create default network configuration file?"});
    QCOMPARE(QFile::exists(fixture->networkFile()), yes);
    QCOMPARE(fixture->network(), file);
    QCOMPARE(describe(*treeOf(window)), tree);
    // Network create is offered only while there is no file. Add Port is offered only once there
    // is one.
    QCOMPARE(actionOf(window, "actionNetwork_create")->isEnabled(), !yes);
    QCOMPARE(actionOf(window, "actionAdd_Port")->isEnabled(), yes);
}

void TestFileOperations::startWithFileMergesPresentPorts()
{
    // COM3 comes from the file and is marked present. COM5 passes the filter and joins as an
    // unused port, in lower case just as "CP210x" does. COM6, "USB Serial Port", is left out.
    MainWindow& window = fixture->openLoaded(radioNetwork, {{"COM3", "CP210x"}, {"COM5", "cp210x"}, {"COM6", "USB Serial Port"}});
    QCOMPARE(describe(*treeOf(window)),
             (QStringList{"COM3 present=1 type=2 master=7 retries=5 delay=5000 | COM3 | LRR ID: 7, retries: 5, delay: 5000",
                          "  NCB .4 port=COM3 submaster=4 retries=-1 delay=-1 | 7.4 | retries: 5 (inherit), delay: 5000 (inherit)",
                          "COM5 present=1 type=0 master=0 retries=5 delay=5000 | COM5 | Not used"}));
    // Ports merged in at start-up are not a user change, so nothing is pending.
    QVERIFY(!window.isModified());
}

void TestFileOperations::startWithBadFileFails()
{
    // Not JSON at all: load() fails and reports the parser's reason, "illegal value", in a box
    // titled for loading.
    fixture->writeNetwork("not a network");
    MainWindow& window = fixture->open();
    ModalAnswerer answerer;
    QVERIFY(!window.load());
    QCOMPARE(answerer.titles(), QStringList{"Load network configuration file"});
    QCOMPARE(answerer.texts(),
             QStringList{QStringLiteral("Unable to parse file \"%1\": illegal value").arg(fixture->networkFile())});
}

// Other editors and the simulator write into the same folder: the start-up read removes only
// what the saves of ended writers left beside the network file.
void TestFileOperations::startRemovesWhatKilledSavesLeft()
{
    const QString folder = QFileInfo(fixture->networkFile()).path();
    fixture->writeNetwork(radioNetwork);
    // Must be a real process identifier, because the leftovers are told apart by the writer's
    // identifier in their names.
    const qint64 ended = Leftovers::endedWriter();
    QVERIFY(ended > 0);
    const qint64 running = QCoreApplication::applicationPid();
    // Four leftovers, one of them removable: one beside config.net from the ended writer, one from
    // this running process, one for another file in the same folder, and one beside a config.net
    // in a different folder.
    QVERIFY(Leftovers::plant(folder, QStringLiteral("config.net"), ended));
    QVERIFY(Leftovers::plant(folder, QStringLiteral("config.net"), running));
    QVERIFY(Leftovers::plant(folder, QStringLiteral("veltomoc-state.json"), ended));
    QVERIFY(Leftovers::plant(fixture->path(QStringLiteral("data")), QStringLiteral("config.net"), ended));

    fixture->openLoaded(radioNetwork);
    // entryList sorts by name. Of the three leftovers planted in this folder, only the ended
    // writer's config.net leftover has gone.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("config.net"), Leftovers::name(QStringLiteral("config.net"), running),
                          Leftovers::name(QStringLiteral("veltomoc-state.json"), ended)}));
    // A leftover outside the network file's own folder is never touched, even if its writer has
    // ended.
    QVERIFY(QFile::exists(fixture->path(QStringLiteral("data/")) + Leftovers::name(QStringLiteral("config.net"), ended)));
}

void TestFileOperations::createNetworkAfterDeclining()
{
    MainWindow& window = fixture->open(oneAdapter);
    ModalAnswerer answerer(QMessageBox::No);
    QVERIFY(window.load());
    // After declining at start-up, the create action writes the same default network that yes
    // would have written.
    actionOf(window, "actionNetwork_create")->trigger();
    QCOMPARE(fixture->network(), com5Unused);
    // The file just written matches the tree, so nothing is pending, and Create gives way to
    // Delete.
    QVERIFY(!window.isModified());
    QVERIFY(!actionOf(window, "actionNetwork_create")->isEnabled());
    QVERIFY(actionOf(window, "actionNetwork_delete")->isEnabled());
    // Ports already in the tree are not listed twice.
    actionOf(window, "actionNetwork_create")->trigger();
    QCOMPARE(treeOf(window)->topLevelItemCount(), 1);
}

void TestFileOperations::deleteNetwork_data()
{
    QTest::addColumn<bool>("yes");

    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestFileOperations::deleteNetwork()
{
    QFETCH(bool, yes);

    MainWindow& window = fixture->openLoaded(radioNetwork);
    // A pending change makes it visible that yes also drops the unsaved state, while no keeps it.
    change(window);
    ModalAnswerer answerer(yes ? QMessageBox::Yes : QMessageBox::No);
    actionOf(window, "actionNetwork_delete")->trigger();
    QCOMPARE(answerer.texts(), QStringList{"Are you sure you want to delete the whole network"});
    // Yes removes only the file. The tree empties, the window is no longer modified and Create is
    // offered again.
    QCOMPARE(QFile::exists(fixture->networkFile()), !yes);
    QCOMPARE(treeOf(window)->topLevelItemCount(), yes ? 0 : 3);
    QCOMPARE(window.isModified(), !yes);
    QCOMPARE(actionOf(window, "actionNetwork_create")->isEnabled(), yes);
    // The folder that held the network file survives its deletion.
    QVERIFY(QDir(fixture->path(QStringLiteral("data/veltoncb"))).exists());
}

void TestFileOperations::writeBack_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");

    // Each way of ending or applying must write pending changes. Only Apply leaves the window
    // open.
    QTest::newRow("OK, no changes") << false << "okButton" << true;
    QTest::newRow("OK with changes") << true << "okButton" << true;
    QTest::newRow("Apply") << true << "applyButton" << false;
    QTest::newRow("Exit") << true << "actionE_xit" << true;
    QTest::newRow("title bar") << true << "close" << true;
}

void TestFileOperations::writeBack()
{
    QFETCH(bool, changed);
    QFETCH(QString, how);
    QFETCH(bool, closes);

    MainWindow& window = fixture->openLoaded(radioNetwork);
    if (changed)
        change(window);
    // "close" stands for the title bar's close, names starting with "action" are menu actions, and
    // the others are buttons.
    if (how == QLatin1String("close"))
        window.close();
    else if (how.startsWith(QLatin1String("action")))
        actionOf(window, qPrintable(how))->trigger();
    else
        press(window, qPrintable(how));

    QCOMPARE(window.isVisible(), !closes);
    QVERIFY(!window.isModified());
    QCOMPARE(fixture->network().contains("COM8"), changed);
    // Without changes the file keeps its exact bytes, so OK does not rewrite an unchanged network.
    QCOMPARE(fixture->network() == radioNetwork, !changed);
}

void TestFileOperations::failedWriteKeepsWindowAndChanges_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("OK") << "okButton";
    QTest::newRow("title bar") << "close";
}

void TestFileOperations::failedWriteKeepsWindowAndChanges()
{
    QFETCH(QString, how);

    MainWindow& window = fixture->openLoaded(radioNetwork);
    change(window);
    // Blocked after the change, so the write at OK or close is the first to hit the folder.
    blockNetworkFile();
    ModalAnswerer answerer;
    if (how == QLatin1String("close"))
        window.close();
    else
        press(window, qPrintable(how));

    // A single error box, titled for saving, gives the path and the reason.
    QCOMPARE(answerer.titles(), QStringList{"Save network configuration file"});
    QCOMPARE(answerer.texts(),
             QStringList{QStringLiteral("Unable to write file \"%1\": it is a folder").arg(fixture->networkFile())});
    // The failed write neither closes the window nor drops the change: COM8 is still in the tree
    // and still pending.
    QVERIFY(window.isVisible());
    QVERIFY(window.isModified());
    QVERIFY(portNamed(window, "COM8") != nullptr);
}

// At logout nobody can answer for changes that cannot be written: the editor must end, with
// a failure code, instead of keeping a window open whose every box is cancelled.
void TestFileOperations::endRequestWithUnwritableChangesEndsWithFailure()
{
    EndOnRequest endOnRequest;
    MainWindow& window = fixture->openLoaded(radioNetwork);
    // Registers the window with the helper that handles the end request.
    endOnRequest.closes(&window);
    change(window);
    blockNetworkFile();
    // SIGTERM is raised from the event loop, after exec() has started, so the request arrives
    // while the window is open.
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    // Ends a run that would otherwise hang, so the test fails instead.
    QTimer::singleShot(30000, [] { QCoreApplication::exit(99); });
    // Exit code 1 is the editor's failure. 99 would mean the watchdog ended the run, and 0 would
    // hide the unsaved change.
    QCOMPARE(QApplication::exec(), 1);
    QVERIFY(window.isModified());
}

void TestFileOperations::applyKeepsOrReplacesWholeFile_data()
{
    // Rows and the written and reason columns come from ConstrainedSave.
    ConstrainedSave::addStandardRows();
}

void TestFileOperations::applyKeepsOrReplacesWholeFile()
{
    CONSTRAINED_SAVE_CHILD(constrained);
    QFETCH(bool, written);
    QFETCH(QString, reason);
    // Points the editor's data folder into the constrained folder, so the network file it loads is
    // exactly the path built below.
    qputenv("XDG_DATA_HOME", QFile::encodeName(constrained.folder() + QStringLiteral("/data")));
    const QString path = constrained.folder() + QStringLiteral("/data/veltoncb/config.net");
    writeFile(path, radioNetwork);
    MainWindow& window = fixture->open();
    QVERIFY(window.load());
    window.show();
    change(window);
    // The new network is larger than the old one.
    QVERIFY(constrained.constrain(radioNetwork.size()));
    ModalAnswerer answerer;
    press(window, "applyButton");

    // When the write succeeds there is no box and COM8 is in the file. When it fails, the box
    // gives the row's reason and the old file keeps every byte.
    if (written) {
        QCOMPARE(answerer.texts(), QStringList());
        QVERIFY(fileBytes(path).contains("COM8"));
    } else {
        QCOMPARE(answerer.titles(), QStringList{"Save network configuration file"});
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Unable to write file \"%1\": %2").arg(path, reason)});
        QCOMPARE(fileBytes(path), radioNetwork);
    }
    QCOMPARE(window.isModified(), !written);
    // In either case no temporary or partial file is left beside config.net.
    QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden), QStringList{"config.net"});
}

void TestFileOperations::cancelAsksWhatToDoWithChanges_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");

    // Without changes, closing asks nothing. Otherwise the answer decides: Yes saves and closes,
    // No discards and closes, Cancel stays.
    QTest::newRow("no changes") << false << int(QMessageBox::Yes) << 0 << true << false;
    QTest::newRow("save") << true << int(QMessageBox::Yes) << 1 << true << true;
    QTest::newRow("discard") << true << int(QMessageBox::No) << 1 << true << false;
    QTest::newRow("stay") << true << int(QMessageBox::Cancel) << 1 << false << false;
}

void TestFileOperations::cancelAsksWhatToDoWithChanges()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(bool, closes);
    QFETCH(bool, written);

    MainWindow& window = fixture->openLoaded(radioNetwork);
    if (changed)
        change(window);
    // The row keeps the button as an int, and it is cast back for the answerer.
    ModalAnswerer answerer{QMessageBox::StandardButton(answer)};
    press(window, "cancelButton");

    QCOMPARE(answerer.count(), questions);
    if (questions > 0) {
        QCOMPARE(answerer.titles(), QStringList{"Enquiry"});
        QCOMPARE(answerer.texts(), QStringList{"Save the changes to the network configuration?"});
    }
    QCOMPARE(window.isVisible(), !closes);
    QCOMPARE(fixture->network().contains("COM8"), written);
    // The change stays pending only when the window stayed open.
    QCOMPARE(window.isModified(), changed && !closes);
}

void TestFileOperations::exportWritesChosenFile()
{
    MainWindow& window = fixture->openLoaded(radioNetwork);
    change(window);
    const QString target = fixture->path(QStringLiteral("copy"));
    chooseFile(target);
    actionOf(window, "action_Export")->trigger();
    // No suffix is added to the name typed.
    QVERIFY(fileBytes(target).contains("COM8"));
    QVERIFY(window.isModified());
    QCOMPARE(fixture->network(), radioNetwork);
}

void TestFileOperations::importReplacesTree()
{
    MainWindow& window = fixture->openLoaded(radioNetwork, {{"COM3", "cp210x"}});
    const QString source = fixture->path(QStringLiteral("other.net"));
    writeFile(source, R"({"net": [{"name": "COM3", "type": "direct"}, {"name": "COM9", "type": "ignored"}]})");
    chooseFile(source);
    actionOf(window, "action_Import")->trigger();

    // The imported file replaces the whole tree. COM3 now shows present=0 although it was present
    // at start-up, and COM9 arrives as an unused port.
    QCOMPARE(describe(*treeOf(window)),
             (QStringList{"COM3 present=0 type=1 master=0 retries=5 delay=5000 | COM3 | Direct NCB",
                          "COM9 present=0 type=0 master=0 retries=5 delay=5000 | COM9 | Not used"}));
    // An import counts as a change and reaches the network file only on OK.
    QVERIFY(window.isModified());
    press(window, "okButton");
    QVERIFY(fixture->network().contains("COM9"));
}

void TestFileOperations::failedImportKeepsTree()
{
    MainWindow& window = fixture->openLoaded(radioNetwork, {{"COM3", "cp210x"}});
    // Copying first shows that the failed import leaves the tree exactly as it was.
    select(window, QStringLiteral("COM3/4"));
    press(window, "copyButton");
    const QStringList before = describe(*treeOf(window));
    const QString source = fixture->path(QStringLiteral("broken.net"));
    // The first entry is valid. The second uses the type "LRR", which is refused, while the
    // lower-case "lrr" is accepted elsewhere, so nothing from the file may be applied.
    writeFile(source, R"({"net": [{"name": "COM1", "type": "direct"}, {"name": "COM2", "type": "LRR"}]})");
    ModalAnswerer answerer;
    chooseFile(source);
    actionOf(window, "action_Import")->trigger();

    QCOMPARE(answerer.texts(), QStringList{"Invalid device type \"LRR\""});
    QCOMPARE(describe(*treeOf(window)), before);
    // The refused import is not a change: after OK the file keeps its original bytes.
    QVERIFY(!window.isModified());
    press(window, "okButton");
    QCOMPARE(fixture->network(), radioNetwork);
}

void TestFileOperations::cancelledFileDialogsChangeNothing()
{
    MainWindow& window = fixture->openLoaded(radioNetwork);
    const QStringList before = describe(*treeOf(window));
    cancelFileDialog();
    actionOf(window, "action_Import")->trigger();
    cancelFileDialog();
    actionOf(window, "action_Export")->trigger();
    QCOMPARE(describe(*treeOf(window)), before);
    QVERIFY(!window.isModified());
    // The fixture's root folder gets no file, so the cancelled export wrote nothing. QDir::Files
    // lists files only, not folders such as data.
    QCOMPARE(QDir(fixture->path(QString())).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestFileOperations)
#include "tst_fileoperations.moc"
