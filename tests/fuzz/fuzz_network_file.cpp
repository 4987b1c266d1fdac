// A network configuration file merged into the editor's tree, as the editor loads it.
#include "fuzzinput.h"
#include "mainwindow.h"
#include "serial.h"

#include <QApplication>
#include <QDialog>
#include <QLoggingCategory>
#include <QTimer>
#include <QTreeWidget>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
MainWindow* window = nullptr;
QTreeWidget* tree = nullptr;

// A refused file ends in an error box; it runs its own event loop, where this closes it.
void closeModalDialogs()
{
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
}

// Each input starts from an empty tree, so one file's ports don't turn the next into clashes.
void emptyTree()
{
    while (tree->topLevelItemCount() > 0)
        window->deleteItem(tree->topLevelItem(0));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QApplication(*argc, *argv);
    // The editor logs every load; at fuzzing speed that is only noise.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    window = new MainWindow(nullptr, [](std::vector<RS232::Serial>& ports) { ports.clear(); });
    tree = window->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    if (tree == nullptr)
        std::abort();
    auto* closer = new QTimer;
    QObject::connect(closer, &QTimer::timeout, &closeModalDialogs);
    closer->start(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = inputFile(QStringLiteral("config.net"), data, size);
    if (path.isEmpty())
        return 0;

    emptyTree();
    window->load(path.toStdString());
    return 0;
}
