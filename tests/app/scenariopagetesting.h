// Helpers for tests that work the scenario page of the real main window: its buttons, its list
// and the editor and file dialogs it opens.
#pragma once

#include "mainwindow.h"
#include "scenarioscene.h"
#include "sceneryeditor.h"
#include "modalanswerer.h"
#include "windowtesting.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace ScenarioPageTesting {

// Runs the action on the next dialog of type T once it shows up.
template <typename T>
void onNext(const std::function<void(T&)>& action)
{
    ModalAnswerer::onNext<T>([action](T* dialog) { action(*dialog); });
}

inline QFileDialog* visibleFileDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Accepts the file dialog with the path, as if typed into its name field and confirmed; false
// while the dialog, which lists its folder in the background, does not hold the path yet.
inline bool acceptPath(QFileDialog& dialog, const QString& path)
{
    dialog.selectFile(path);
    if (auto* nameField = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nameField->setText(path);
    if (dialog.selectedFiles() != QStringList{path})
        return false;
    static_cast<QDialog&>(dialog).done(QDialog::Accepted);
    return true;
}

// Answers the next file dialog with the path. openedIn, when given, receives the folder that
// the dialog showed first.
inline void chooseFile(const QString& path, QString* openedIn = nullptr)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, path, openedIn] {
        QFileDialog* dialog = visibleFileDialog();
        if (dialog == nullptr)
            return;
        if (openedIn != nullptr && openedIn->isEmpty())
            *openedIn = dialog->directory().absolutePath();
        if (!acceptPath(*dialog, path))
            return;
        poll->stop();
        poll->deleteLater();
    });
    poll->start();
}

inline void confirmEditor(SceneryEditor& editor)
{
    QTest::mousePress(editor.findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
}

// Adds a switch point where the graph is double-clicked.
inline void doubleClickGraph(SceneryEditor& editor, const QPointF& graph)
{
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseDoubleClick);
    event.setScenePos(ScenarioScene::MATRIX.map(graph));
    event.setButton(Qt::LeftButton);
    event.setButtons(Qt::LeftButton);
    QCoreApplication::sendEvent(editor.findChild<QGraphicsView*>(QStringLiteral("graphicsView"))->scene(), &event);
}

// The slot of a button runs on the release, dialogs and all.
inline void press(MainWindow& window, const char* button)
{
    QTest::mousePress(child<QPushButton>(window, button), Qt::LeftButton);
    QTest::mouseRelease(child<QPushButton>(window, button), Qt::LeftButton);
}

inline QListView* scenarioList(MainWindow& window)
{
    return child<QListView>(window, "scenariosList");
}

inline QStringList shownTitles(MainWindow& window)
{
    const QAbstractItemModel* model = scenarioList(window)->model();
    QStringList titles;
    for (int row = 0; row < model->rowCount(); ++row)
        titles << model->index(row, 0).data().toString();
    return titles;
}

// Double-clicks the row, which opens the editor on its scenario.
inline void editRow(MainWindow& window, int row)
{
    QListView* list = scenarioList(window);
    QMetaObject::invokeMethod(list, "doubleClicked", Q_ARG(QModelIndex, list->model()->index(row, 0)));
}

// Selects the row and presses the remove button, which the selection enables.
inline void removeRow(MainWindow& window, int row)
{
    QListView* list = scenarioList(window);
    const QModelIndex index = list->model()->index(row, 0);
    list->setCurrentIndex(index);
    QMetaObject::invokeMethod(list, "pressed", Q_ARG(QModelIndex, index));
    press(window, "removeScenarioButton");
}

} // namespace ScenarioPageTesting
