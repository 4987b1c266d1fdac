// The German translation that the build compiles into the run directory covers every text of
// the editor's window, dialogs, wizards and tree rows.
#include "editorfixture.h"
#include "networkdevicepropertiesdialog.h"
#include "networkportpropertiesdialog.h"
#include "newnetworkdevicewizard.h"
#include "newnetworkportwizard.h"
#include "testpaths.h"
#include "treefixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QTranslator>
#include <QWizard>
#include <QWizardPage>
#include <QtTest>

namespace {

// Texts that read the same in both languages, and the wizards' texts shown as written.
const QStringList sameInGerman{"OK", "Conclusion", "You have now successfully configured a new network. Have joy!",
                               "Port name:", "Network type:"};

// Empty texts and sameInGerman entries are dropped in both runs alike, so the English and the
// translated lists still pair entry for entry.
void addText(QStringList& texts, const QString& text)
{
    if (!text.isEmpty() && !sameInGerman.contains(text))
        texts << text;
}

// False for any widget that is not a QWizard. Otherwise the child is compared against each
// standard wizard button, from BackButton up to NButtons.
bool isWizardButton(QWidget& widget, QWidget* child)
{
    auto* wizard = qobject_cast<QWizard*>(&widget);
    for (int which = QWizard::BackButton; wizard != nullptr && which < QWizard::NButtons; ++which) {
        if (wizard->button(QWizard::WizardButton(which)) == child)
            return true;
    }
    return false;
}

// Every text a user sees on the widget: title, actions, menus, labels, buttons, wizard pages.
QStringList textsOf(QWidget& widget)
{
    QStringList texts;
    addText(texts, widget.windowTitle());
    for (QAction* action : widget.findChildren<QAction*>()) {
        if (!action->isSeparator())
            addText(texts, action->text());
    }
    for (QWidget* child : widget.findChildren<QWidget*>()) {
        // Standard and wizard buttons follow Qt's own translation of the system locale.
        if (child->parent()->inherits("QDialogButtonBox") || isWizardButton(widget, child))
            continue;
        // Only labels without a buddy and without a pixmap are collected.
        if (auto* label = qobject_cast<QLabel*>(child); label != nullptr && label->buddy() == nullptr && label->pixmap(Qt::ReturnByValue).isNull())
            addText(texts, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(child))
            addText(texts, button->text());
        if (auto* menu = qobject_cast<QMenu*>(child))
            addText(texts, menu->title());
        if (auto* page = qobject_cast<QWizardPage*>(child))
            addText(texts, page->title());
    }
    return texts;
}

// Builds the main window, the tree header, a row of each item kind and every dialog and wizard,
// always in the same order. Calling it twice therefore gives lists whose entries match by index.
QStringList allTexts()
{
    EditorFixture fixture;
    MainWindow& window = fixture.open();
    QStringList texts = textsOf(window);
    QTreeWidget* tree = treeOf(window);
    texts << tree->headerItem()->text(0) << tree->headerItem()->text(1);
    NetworkPortItem* port = addPort(*tree, QStringLiteral("COM3"), NetworkPortItem::LRR_NETWORK, 2);
    NetworkDeviceItem* device = addDevice(port, 1);
    NetworkPortItem* direct = addPort(*tree, QStringLiteral("COM4"), NetworkPortItem::DIRECT);
    NetworkPortItem* unused = addPort(*tree, QStringLiteral("COM5"), NetworkPortItem::NOT_USED);
    // Column 1 holds each item's kind, so all four kinds of row text are collected.
    texts << port->text(1) << device->text(1) << direct->text(1) << unused->text(1);
    NetworkPortPropertiesDialog portDialog(nullptr);
    NetworkDevicePropertiesDialog deviceDialog(nullptr);
    NewNetworkPortWizard portWizard(nullptr);
    NewNetworkDeviceWizard deviceWizard(nullptr, port);
    for (QWidget* dialog : std::initializer_list<QWidget*>{&portDialog, &deviceDialog, &portWizard, &deviceWizard})
        texts << textsOf(*dialog);
    return texts;
}

} // namespace

class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void everyTextIsGerman();
};

void TestTranslation::everyTextIsGerman()
{
    // Texts are translated when the widgets are built, so the German run needs new widgets made
    // after the translator is installed. Removing the translator afterwards leaves the application
    // as it was before.
    const QStringList english = allTexts();
    QTranslator german;
    QVERIFY(german.load(TestPaths::runDir() + QStringLiteral("/radmap_de_DE.qm")));
    QCoreApplication::installTranslator(&german);
    const QStringList translated = allTexts();
    QCoreApplication::removeTranslator(&german);

    // Equal sizes make the index pairing below meaningful; a missing or extra widget fails here.
    QCOMPARE(translated.size(), english.size());
    QStringList untranslated;
    for (int i = 0; i < english.size(); ++i) {
        if (translated.at(i) == english.at(i))
            untranslated << english.at(i);
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1String(" | "))));
    // Proves the German file was really applied: a known German menu text must appear.
    QVERIFY(translated.contains(QStringLiteral("Netzwerk &anlegen")));
}

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
