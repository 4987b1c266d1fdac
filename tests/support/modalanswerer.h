#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Answers the modal dialogs that the code under test opens, so that no test blocks on them.
// A dialog is looked at as soon as it is shown (from its own event loop) and again every 20 ms
// while it stays open. It goes to the rules of its type, in the order they were given; a message
// box that no rule takes is recorded and closed with the standing answer. A dialog that is shown
// again is answered again.
class ModalAnswerer : public QObject
{
    Q_OBJECT
public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    // The button for message boxes that no rule takes; a box without it gets its default or
    // escape button. NoButton leaves them open.
    explicit ModalAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok, QObject* parent = nullptr);
    ~ModalAnswerer() override;

    void setAnswer(QMessageBox::StandardButton answer) { this->answer = answer; }

    // Every message box shown while this object lived, also those that a rule took.
    const QList<Seen>& seen() const { return boxes; }
    int count() const { return boxes.size(); }
    QStringList texts() const;
    QStringList titles() const;
    void clear() { boxes.clear(); }

    // Each showing of a dialog of type T goes to take once; take returns false for one it does
    // not take (yet), which is then offered again at the next look.
    template <typename T>
    void answerEach(std::function<bool(T*)> take)
    {
        addRule(T::staticMetaObject, Rule::Each, [take](QWidget* w) { return take(static_cast<T*>(w)); });
    }

    // The next dialog of type T goes to act, once; one that act leaves open is rejected.
    template <typename T>
    void answerNext(std::function<void(T*)> act)
    {
        addRule(T::staticMetaObject, Rule::Next, [act](QWidget* w) {
            act(static_cast<T*>(w));
            return true;
        });
    }

    // The same for a step that the test starts elsewhere, by an answerer that goes once it
    // has answered.
    template <typename T>
    static void onNext(std::function<void(T*)> act)
    {
        auto* answerer = new ModalAnswerer(QMessageBox::NoButton, qApp);
        answerer->answerNext<T>([answerer, act](T* dialog) {
            act(dialog);
            answerer->deleteLater();
        });
    }

    // act runs at every look while a dialog of type T is open, which it leaves to the other
    // rules: for a test that drives a dialog as time goes by.
    template <typename T>
    void whileShown(std::function<void(T*)> act)
    {
        addRule(T::staticMetaObject, Rule::WhileShown, [act](QWidget* w) {
            act(static_cast<T*>(w));
            return false;
        });
    }

    // How many dialogs the rules of answerEach and answerNext took.
    int answered() const { return taken; }

    // Waits until every answerNext rule has had its dialog; false, with a warning that names
    // the dialogs that did not show, after ms.
    bool nextAnswered(int ms = 10000);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Rule
    {
        enum Mode { Each, Next, WhileShown };
        const QMetaObject* type;
        Mode mode;
        std::function<bool(QWidget*)> take;
        bool spent = false;
    };

    void addRule(const QMetaObject& type, Rule::Mode mode, std::function<bool(QWidget*)> take);
    void look();
    void lookAt(QWidget* window);
    bool offer(QWidget* window, Rule& rule);
    void answerBox(QMessageBox* box);

    QMessageBox::StandardButton answer;
    QTimer timer;
    QList<std::shared_ptr<Rule>> rules;
    // The windows of this showing that a rule took or that were answered.
    QList<QPointer<QWidget>> done;
    QList<QPointer<QWidget>> recorded;
    QList<Seen> boxes;
    int taken = 0;
};

// Accepts a file dialog with path typed into its name field (selectFile() leaves the field
// alone while it has the focus); false while the dialog does not take it yet.
bool acceptFile(QFileDialog* dialog, const QString& path);
