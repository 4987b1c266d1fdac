/*
 * Finds shown windows in two ways: a 20 ms timer, and an application-wide event filter that queues
 * a look whenever a window is shown. Each look records each message box once per showing. It then
 * offers the window to the unspent rules of its type in the order they were added. A box that no
 * rule took gets the standing answer. The lists done and recorded hold the windows of the current
 * showing, and a Hide clears them.
 */
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTest>

ModalAnswerer::ModalAnswerer(QMessageBox::StandardButton answer, QObject* parent)
    : QObject(parent), answer(answer)
{
    connect(&timer, &QTimer::timeout, this, &ModalAnswerer::look);
    timer.start(20);
    qApp->installEventFilter(this);
}

ModalAnswerer::~ModalAnswerer()
{
    // An answerer that goes with the application outlives its instance pointer.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

QStringList ModalAnswerer::texts() const
{
    QStringList result;
    for (const Seen& box : boxes)
        result << box.text;
    return result;
}

QStringList ModalAnswerer::titles() const
{
    QStringList result;
    for (const Seen& box : boxes)
        result << box.title;
    return result;
}

// Runs events in 10 ms steps until no unspent Next rule is left or ms has passed. It then warns
// with the class names of the rules still waiting.
bool ModalAnswerer::nextAnswered(int ms)
{
    auto waiting = [this] {
        QStringList names;
        for (const auto& rule : qAsConst(rules)) {
            if (rule->mode == Rule::Next && !rule->spent)
                names << QLatin1String(rule->type->className());
        }
        return names;
    };
    QElapsedTimer clock;
    clock.start();
    while (!waiting().isEmpty() && clock.elapsed() < ms)
        QTest::qWait(10);
    const QStringList missing = waiting();
    if (!missing.isEmpty())
        qWarning("no %s was shown within %d ms", qPrintable(missing.join(QStringLiteral(", "))), ms);
    return missing.isEmpty();
}

bool ModalAnswerer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    // Forgetting the window on Hide makes its next showing be recorded and answered anew.
    if (event->type() == QEvent::Hide) {
        done.removeAll(window);
        recorded.removeAll(window);
    } else {
        // Queued: the dialog's own event loop runs by then.
        QTimer::singleShot(0, this, &ModalAnswerer::look);
    }
    return false;
}

void ModalAnswerer::addRule(const QMetaObject& type, Rule::Mode mode, std::function<bool(QWidget*)> take)
{
    rules.append(std::make_shared<Rule>(Rule{&type, mode, std::move(take)}));
    // For a dialog that is open already.
    QTimer::singleShot(0, this, &ModalAnswerer::look);
}

void ModalAnswerer::look()
{
    // Guarded pointers, because answering one window may delete another before the loop reaches
    // it.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget>& window : qAsConst(windows)) {
        if (window && window->isVisible())
            lookAt(window);
    }
}

void ModalAnswerer::lookAt(QWidget* window)
{
    QPointer<QWidget> guard(window);
    auto* box = qobject_cast<QMessageBox*>(window);
    if (box && !recorded.contains(window)) {
        recorded << window;
        boxes.append({box->windowTitle(), box->text(), box->icon()});
    }
    // A copy: a rule may add rules, and a nested look may run meanwhile.
    const QList<std::shared_ptr<Rule>> current = rules;
    for (const auto& rule : current) {
        // Stops once the window is gone, hidden or taken, for instance by a take that ran events.
        if (!guard || !guard->isVisible() || done.contains(guard))
            return;
        // The first rule that takes the window ends the search. A WhileShown rule never does, so
        // later rules still see the window.
        if (!rule->spent && window->metaObject()->inherits(rule->type) && offer(window, *rule))
            return;
    }
    // Only a box that no rule took reaches this point. With NoButton it stays open.
    if (box && !done.contains(window) && answer != QMessageBox::NoButton)
        answerBox(box);
}

bool ModalAnswerer::offer(QWidget* window, Rule& rule)
{
    if (rule.mode == Rule::WhileShown) {
        rule.take(window);
        return false;
    }
    // Marked first: a take that runs events may look again meanwhile.
    done << window;
    if (rule.mode == Rule::Next)
        rule.spent = true;
    QPointer<QWidget> guard(window);
    // A refused window is unmarked so that the next look offers it again.
    if (!rule.take(window)) {
        done.removeAll(window);
        return false;
    }
    ++taken;
    // The guard covers a take that deleted the dialog. A Next dialog that act left open is
    // rejected.
    auto* dialog = qobject_cast<QDialog*>(guard.data());
    if (rule.mode == Rule::Next && dialog && dialog->isVisible())
        dialog->reject();
    return true;
}

void ModalAnswerer::answerBox(QMessageBox* box)
{
    done << box;
    QAbstractButton* button = box->button(answer);
    if (!button)
        button = box->defaultButton();
    if (!button)
        button = box->escapeButton();
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().first();
    if (button)
        button->click();
    else
        box->done(0);
}

bool acceptFile(QFileDialog* dialog, const QString& path)
{
    // Only Qt's own file dialog has a child with this object name. A native dialog yields false.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr)
        return false;
    name->setText(path);
    static_cast<QDialog*>(dialog)->accept();
    // False while the dialog stays open after accept().
    return !dialog->isVisible();
}
