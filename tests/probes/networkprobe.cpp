// The network editor's window as it opens over the data folders of the calling test, on a
// computer without serial adapters: prints every box its start-up read shows (answered No) and
// then its tree, one row a line, devices indented, as the operator sees it. Lets the tests of
// the main program show what the editor makes of the files the suite writes.
// With the arguments "add PORT ID" it then adds the device ID to PORT through the wizard and
// leaves with OK, as the operator would; with "import FILE" it imports FILE through the file
// dialog and prints the boxes and the tree once more.
#include "editorsteps.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "serial.h"

#include <QApplication>
#include <QTreeWidget>

#include <cstdio>

namespace {

void printRow(const QTreeWidgetItem& item, const char* indent)
{
    std::printf("%s%s | %s\n", indent, qPrintable(item.text(0)), qPrintable(item.text(1)));
}

void printBoxes(const QList<ModalAnswerer::Seen>& boxes)
{
    for (const ModalAnswerer::Seen& box : boxes)
        std::printf("box %s: %s\n", qPrintable(box.title), qPrintable(box.text));
}

void printTree(const MainWindow& window)
{
    const QTreeWidget* tree = window.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    for (int port = 0; tree != nullptr && port < tree->topLevelItemCount(); ++port) {
        const QTreeWidgetItem* item = tree->topLevelItem(port);
        printRow(*item, "");
        for (int device = 0; device < item->childCount(); ++device)
            printRow(*item->child(device), "  ");
    }
    std::fflush(stdout);
}

void import(MainWindow& window, ModalAnswerer& answerer, const QString& file)
{
    answerer.clear();
    window.show();
    answerer.answerEach<QFileDialog>([file](QFileDialog* dialog) { return acceptFile(dialog, file); });
    actionOf(window, "action_Import")->trigger();
    printBoxes(answerer.seen());
    printTree(window);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    ModalAnswerer answerer(QMessageBox::No);
    MainWindow window(nullptr, [](std::vector<RS232::Serial>& ports) { ports.clear(); });
    const bool loaded = window.load();
    printBoxes(answerer.seen());
    printTree(window);
    if (!loaded)
        return 1;
    const QStringList arguments = QApplication::arguments();
    const int imported = int(arguments.indexOf(QStringLiteral("import")));
    if (imported >= 0 && imported + 1 < arguments.size()) {
        import(window, answerer, arguments.at(imported + 1));
        return 0;
    }
    const int add = int(arguments.indexOf(QStringLiteral("add")));
    if (add < 0 || add + 2 >= arguments.size())
        return 0;
    answerer.clear();
    window.show();
    select(window, arguments.at(add + 1));
    addDeviceByWizard(window, arguments.at(add + 2));
    press(window, "okButton");
    printBoxes(answerer.seen());
    return window.isVisible() ? 1 : 0;
}
