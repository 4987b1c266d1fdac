// Answers the modal dialogs that the code under test opens, so that no test blocks on them.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Hands every visible top-level dialog of type T, once, to answer; answer returns false for
// a dialog it leaves to others (which it may then be given again).
template <typename T>
class DialogAnswerer : public QObject
{
public:
    explicit DialogAnswerer(std::function<bool(T*)> answer)
        : answer(std::move(answer))
    {
        QObject::connect(&timer, &QTimer::timeout, this, [this] { poll(); });
        timer.start(20);
    }

    int count() const { return answered; }

private:
    void poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            T* dialog = qobject_cast<T*>(widget);
            if (dialog == nullptr || !dialog->isVisible() || handled.contains(dialog))
                continue;
            // Marked first: an answer that runs events may poll again meanwhile.
            handled.append(dialog);
            if (answer(dialog))
                ++answered;
            else
                handled.removeAll(dialog);
        }
    }

    std::function<bool(T*)> answer;
    QTimer timer;
    QList<QPointer<T>> handled;
    int answered = 0;
};

// Accepts a file dialog with path typed into its name field (selectFile() leaves the field
// alone while it has the focus); false while the dialog does not take it yet.
inline bool acceptFile(QFileDialog* dialog, const QString& path)
{
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr)
        return false;
    name->setText(path);
    static_cast<QDialog*>(dialog)->accept();
    return !dialog->isVisible();
}
