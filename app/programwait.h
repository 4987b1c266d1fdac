#pragma once

#include <QObject>
#include <QStringList>

// Runs a program to its end while this program keeps running: its windows repaint, its timers
// and driver messages go on. What the user clicks or types meanwhile is dropped, as under a
// modal dialog, and so is a close from a window's title bar.
class ProgramWait : public QObject
{
    Q_OBJECT
public:
    // Returns once the program has ended or could not start. When this program is told to end
    // meanwhile, the other is asked to end as well and given time to write what it holds; one
    // that has not ended by then is killed.
    static void run(const QString& program, const QStringList& arguments);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProgramWait() = default;
};
