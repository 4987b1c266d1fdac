#pragma once

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Answers modal message boxes while a test runs code that opens them, so no test blocks:
// every box that becomes active is recorded (title and text) and closed with the chosen button.
class MessageBoxAnswerer : public QObject
{
    Q_OBJECT
public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok, QObject* parent = nullptr);

    // The button pressed on the next boxes; a box without it gets its default or escape button.
    void setAnswer(QMessageBox::StandardButton answer) { this->answer = answer; }

    const QList<Seen>& seen() const { return boxes; }
    int count() const { return boxes.size(); }
    QStringList texts() const;
    QStringList titles() const;
    void clear() { boxes.clear(); }

private slots:
    void poll();

private:
    void answerBox(QMessageBox* box);

    QMessageBox::StandardButton answer;
    QTimer timer;
    QList<Seen> boxes;
};
