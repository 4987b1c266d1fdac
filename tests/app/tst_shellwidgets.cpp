/*
 * Tests for the shell's small widgets, each run against the real widget with synthetic mouse
 * events and timers. One test checks that MouseButtonSignaler re-emits button events. Several
 * check the About dialog, whose logo switches the global developerMode after ten presses, emits
 * restart and hides. One test checks the shown flag of Splash, and one checks that each Toast
 * showing gets its own lifetime. The init slot resets developerMode before every test, so a switch
 * made by one test never leaks into the next.
 */
#include "about.h"
#include "globals.h"
#include "modalanswerer.h"
#include "modaldeadline.h"
#include "mousebuttonsignaler.h"
#include "splash.h"
#include "toast.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTextBrowser>
#include <QtTest>

#include <stdexcept>

namespace {

// Records the mouse button events that reach it, to show that the filter lets them through.
class ButtonEventCounter : public QWidget
{
public:
    // Counts every QMouseEvent that reaches event(), moves included, so it shows whether the
    // filter let an event through.
    int received = 0;

protected:
    bool event(QEvent* event) override
    {
        if (dynamic_cast<QMouseEvent*>(event) != nullptr)
            ++received;
        // Passing the event on keeps the widget's normal handling after counting.
        return QWidget::event(event);
    }
};

QLabel* logoOf(About& about)
{
    return about.findChild<QLabel*>(QStringLiteral("label"));
}

void pressTimes(QWidget* widget, int count)
{
    // Each mouseClick is a press and a release, so count clicks add count presses to the logo's
    // tally.
    for (int i = 0; i < count; ++i)
        QTest::mouseClick(widget, Qt::LeftButton);
}

// What a fast double click delivers: press, release, double click, release.
void doubleClick(QWidget* widget)
{
    // doubleClickCountsAsOnePress relies on these events adding a single press: 8 clicks plus this
    // leave restart unsent, and one more click sends it.
    QTest::mouseClick(widget, Qt::LeftButton);
    QTest::mouseDClick(widget, Qt::LeftButton);
    QTest::mouseRelease(widget, Qt::LeftButton);
}

} // namespace

class TestShellWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. developerModeAlreadyOnCountsNothing sets
    // the flag again after this reset.
    void init() { developerMode = false; }

    void signalerReemitsButtonEvents_data();
    void signalerReemitsButtonEvents();

    void aboutShowsTitleAndVersion();
    void tenthPressOnLogoSwitchesDeveloperMode();
    void doubleClickCountsAsOnePress();
    void failingRestartRequestIsShown_data();
    void failingRestartRequestIsShown();
    void pressesElsewhereDoNotCount();
    void developerModeAlreadyOnCountsNothing();

    void splashRecordsWhetherShown();

    void toastClosedByUserLeavesNextShowingAlone();
};

void TestShellWidgets::signalerReemitsButtonEvents_data()
{
    QTest::addColumn<int>("eventType");
    QTest::addColumn<bool>("emitted");

    // Press, release and double click must be re-emitted; a move must not.
    QTest::newRow("press") << int(QEvent::MouseButtonPress) << true;
    QTest::newRow("release") << int(QEvent::MouseButtonRelease) << true;
    QTest::newRow("double click") << int(QEvent::MouseButtonDblClick) << true;
    QTest::newRow("move") << int(QEvent::MouseMove) << false;
}

void TestShellWidgets::signalerReemitsButtonEvents()
{
    QFETCH(int, eventType);
    QFETCH(bool, emitted);

    ButtonEventCounter widget;
    MouseButtonSignaler signaler;
    widget.installEventFilter(&signaler);
    QList<QPair<QWidget*, QMouseEvent*>> seen;
    connect(&signaler, &MouseButtonSignaler::mouseButtonEvent,
            [&seen](QWidget* watched, QMouseEvent* event) { seen.append({watched, event}); });

    // The event lives on the stack. Its address is compared with the signal's argument, so the
    // signal must carry this same object.
    QMouseEvent event(QEvent::Type(eventType), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);

    QCOMPARE(seen.size(), emitted ? 1 : 0);
    if (emitted) {
        QCOMPARE(seen.first().first, static_cast<QWidget*>(&widget));
        QCOMPARE(seen.first().second, &event);
    }
    // In every row, move included, the widget still gets the event exactly once, so the filter
    // never swallows it.
    QCOMPARE(widget.received, 1);
}

void TestShellWidgets::aboutShowsTitleAndVersion()
{
    About about(nullptr);
    QCOMPARE(about.windowTitle(), QStringLiteral("About ZEM"));
    const QString text = about.findChild<QTextBrowser*>()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("VeltoZEM Solvane")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Version:")) && text.contains(QStringLiteral("3.0.5")), qPrintable(text));
    QVERIFY(!logoOf(about)->pixmap(Qt::ReturnByValue).isNull());
}

void TestShellWidgets::tenthPressOnLogoSwitchesDeveloperMode()
{
    About about(nullptr);
    about.show();
    QSignalSpy restart(&about, &About::restart);

    // Nine presses change nothing. The tenth emits restart once, turns developerMode on and hides
    // the dialog.
    pressTimes(logoOf(about), 9);
    QCOMPARE(restart.count(), 0);
    QVERIFY(!developerMode);
    QVERIFY(about.isVisible());

    pressTimes(logoOf(about), 1);
    QCOMPARE(restart.count(), 1);
    QVERIFY(developerMode);
    QVERIFY(!about.isVisible());
}

void TestShellWidgets::doubleClickCountsAsOnePress()
{
    About about(nullptr);
    about.show();
    QSignalSpy restart(&about, &About::restart);

    pressTimes(logoOf(about), 8);
    doubleClick(logoOf(about));
    QCOMPARE(restart.count(), 0);
    pressTimes(logoOf(about), 1);
    QCOMPARE(restart.count(), 1);
}

void TestShellWidgets::failingRestartRequestIsShown_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("text");

    // A std::exception shows its own what() text. Anything else, such as the int thrown below,
    // shows "Undefined error". Both appear in a box titled "Error".
    QTest::newRow("standard exception") << true << "queue full";
    QTest::newRow("other exception") << false << "Undefined error";
}

void TestShellWidgets::failingRestartRequestIsShown()
{
    QFETCH(bool, standard);
    QFETCH(QString, text);

    About about(nullptr);
    about.show();
    connect(&about, &About::restart, [standard] {
        if (standard)
            throw std::runtime_error("queue full");
        throw 42;
    });
    ModalAnswerer answerer;
    pressTimes(logoOf(about), 10);
    QCOMPARE(answerer.titles(), QStringList{"Error"});
    QCOMPARE(answerer.texts(), QStringList{text});
    // The restart handler threw, yet the mode is still switched and the dialog hidden.
    QVERIFY(developerMode);
    QVERIFY(!about.isVisible());
}

void TestShellWidgets::pressesElsewhereDoNotCount()
{
    About about(nullptr);
    about.show();
    QSignalSpy restart(&about, &About::restart);

    // Ten presses on the text view and ten on the dialog itself add nothing, since only presses on
    // the logo count.
    pressTimes(about.findChild<QTextBrowser*>()->viewport(), 10);
    pressTimes(&about, 10);
    QCOMPARE(restart.count(), 0);
    QVERIFY(!developerMode);
}

void TestShellWidgets::developerModeAlreadyOnCountsNothing()
{
    developerMode = true;
    About about(nullptr);
    about.show();
    QSignalSpy restart(&about, &About::restart);

    // With the mode already on, even twelve presses on the logo neither emit restart nor hide the
    // dialog.
    pressTimes(logoOf(about), 12);
    QCOMPARE(restart.count(), 0);
    QVERIFY(about.isVisible());
}

void TestShellWidgets::splashRecordsWhetherShown()
{
    QPixmap picture(40, 30);
    picture.fill(Qt::darkBlue);
    Splash splash(picture, Qt::WindowStaysOnTopHint);
    QVERIFY(!splash.shown);
    QVERIFY(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(splash.windowFlags().testFlag(Qt::SplashScreen));

    // show sets shown; hide, a mouse click on the splash and close each clear it.
    splash.show();
    QVERIFY(splash.shown);
    splash.hide();
    QVERIFY(!splash.shown);
    splash.show();
    QTest::mouseClick(&splash, Qt::LeftButton);
    QVERIFY(!splash.isVisible());
    QVERIFY(!splash.shown);
    splash.show();
    QVERIFY(splash.close());
    QVERIFY(!splash.shown);
}

void TestShellWidgets::toastClosedByUserLeavesNextShowingAlone()
{
    Toast toast(QMessageBox::Information, QStringLiteral("Message"), QStringLiteral("Hello"), QMessageBox::Close, nullptr,
                Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // The deadline covers two full lifetimes plus margin, so both exec calls fit under it.
    ModalDeadline deadline(toast, 2 * Toast::lifetimeMs + 10000);

    // The user closes the first showing after three seconds.
    QTimer::singleShot(3000, &toast, [&toast] { toast.button(QMessageBox::Close)->click(); });
    QElapsedTimer first;
    first.start();
    QCOMPARE(toast.exec(), int(QMessageBox::Close));
    // The click at three seconds must end the first showing well before its lifetime runs out.
    QVERIFY2(first.elapsed() < Toast::lifetimeMs - 2000, qPrintable(QString::number(first.elapsed())));

    // Nobody answers the second one: it lasts its own ten seconds, untouched by the first.
    QElapsedTimer second;
    second.start();
    QCOMPARE(toast.exec(), int(QMessageBox::Close));
    // The second showing must last about one full lifetime, with 50 ms of slack below and 5000 ms
    // above. This proves the first showing's timer did not close it early.
    QVERIFY2(second.elapsed() >= Toast::lifetimeMs - 50, qPrintable(QString::number(second.elapsed())));
    QVERIFY2(second.elapsed() < Toast::lifetimeMs + 5000, qPrintable(QString::number(second.elapsed())));
}

// QTEST_MAIN creates the application. The moc include is needed because the Q_OBJECT class lives
// in this .cpp file.
QTEST_MAIN(TestShellWidgets)
#include "tst_shellwidgets.moc"
