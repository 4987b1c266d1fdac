// The site map's gestures while the driver link ends inside the modal loop that each one leads
// to: the request of the page refresh that follows the map's selection, a question or box of the
// map, the new-group dialog. The link ends by the driver's fatal exception, "Try again?" answered
// No or Yes, by the driver program's exit, or by a request to end the program (SIGTERM). The window goes on, or closes for the
// request to end, and nothing of the ended link is used once its units and groups are gone.
// A knee or an area held with the button down while the map's items are built anew beneath it:
// by the driver's second "init_done", by a new area made from the keyboard, or by the link's end.
#include "areapoints.h"
#include "dialogcanceller.h"
#include "group.h"
#include "grouparea.h"
#include "groupdlg.h"
#include "lostlinkuser.h"
#include "menusteps.h"
#include "simulatortesting.h"
#include "terminationsignal.h"
#include "timedwait.h"
#include "viewmouse.h"

#include <QGraphicsPolygonItem>
#include <QGraphicsSimpleTextItem>
#include <QRadioButton>
#include <QtTest>

#include <csignal>
#include <functional>
#include <optional>

using namespace FakeDriverScript;

namespace {

const QString fatalLine = frameLine({{"exception", "boom"}, {"erc", 4096}, {"ch", -1}});
// The exception of the request awaited last, which ends that request only.
const QString refusalLine = QStringLiteral(R"(out {"id":"$id","ch":$ch,"exception":"busy","erc":4096}\0)");

// How the link ends inside the gesture's loop.
enum class LinkEnd { FatalThenNo, FatalThenYes, DriverExit, Termination };

// What takes the held area's items away while the button is down.
enum class Rebuild { SecondInitDone, NewGroupFromKeyboard, LinkEnds };

// A square of 800 units for the group number groupNo (1..16) of the controller 5.3, its top-left
// corner at left, 200: its label, ten times the font's size, leaves its lower right part free.
QJsonObject squareArea(int groupNo, double left)
{
    QJsonArray polygon;
    for (const QPointF& corner :
         {QPointF(left, 200), QPointF(left + 800, 200), QPointF(left + 800, 1000), QPointF(left, 1000)})
        polygon.append(QJsonObject{{"x", corner.x()}, {"y", corner.y()}});
    return {{"group", groupNo}, {"labelOffset", QJsonObject{{"x", left}, {"y", 200}}}, {"polygon", polygon}};
}

const int firstGroup = groupId(5, 3, 0);
const int secondGroup = groupId(5, 3, 1);
const int thirdGroup = groupId(5, 3, 2);
// Points of the site map: in the areas of G 3.1 and G 3.2, the third knee and the right edge of
// G 3.1, and bare picture.
const QPointF inFirstArea(850, 850);
const QPointF inSecondArea(2050, 850);
const QPointF firstAreasThirdKnee(1000, 1000);
const QPointF firstAreasRightEdge(1000, 600);
const QPointF bareGround(3000, 2000);

QMessageBox* visibleBox(const QString& textStart)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box != nullptr && box->isVisible() && box->text().startsWith(textStart))
            return box;
    }
    return nullptr;
}

GroupDlg* visibleGroupDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<GroupDlg*>(widget);
        if (dialog != nullptr && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// The Menu key with the keyboard focus on the widget, as the window system passes it on: a
// context menu event of the window, which goes to the widget with the focus.
void pressMenuKey(QWidget& widget)
{
    QApplication::setActiveWindow(widget.window());
    widget.setFocus(Qt::OtherFocusReason);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), widget.window()->mapToGlobal(QPoint()));
    QApplication::sendEvent(widget.window()->windowHandle(), &event);
}

// Picks G 3.3 and creates its area, as far as the dialog is still open for it.
void createThirdGroup(GroupDlg& dialog)
{
    const QPointer<GroupDlg> open(&dialog);
    QTest::mouseClick(dialog.findChild<QRadioButton*>("radioButton_3"), Qt::LeftButton);
    if (open && open->isVisible())
        QTest::mouseClick(open->findChild<QPushButton*>("okButton"), Qt::LeftButton);
}

} // namespace

// What the user does on the map, the page on view, and the loop in which the link ends: the
// request with the command failingRequest, or the dialog that findDialog shows, which confirm
// answers once the link has ended.
struct Gesture
{
    const char* page;
    // Made on the scenario page, where nothing asks the driver.
    std::function<void()> prepare;
    std::function<void()> perform;
    QString failingRequest = QString();
    std::function<QWidget*()> findDialog = {};
    std::function<void(QWidget*)> confirm = {};
    // The gesture leaves the site as it was when its dialog is confirmed after the link ended:
    // the stored file, and with "Try again?" Yes the new link's areas.
    bool leavesSiteAlone = false;
};
Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(LinkEnd)
Q_DECLARE_METATYPE(Rebuild)

class TestSiteMapLostLink : public SimulatorWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { closeSimulatorWindow(); }

    void linkEndsInPageRefresh_data();
    void linkEndsInPageRefresh() { endLinkInGesture(); }
    void heldButtonOutlivesTheItems_data();
    void heldButtonOutlivesTheItems();
    void linkEndsInMapDialog_data();
    void linkEndsInMapDialog() { endLinkInGesture(); }

private:
    // Each gesture once with each way of ending the link.
    static void addRows(const QList<QPair<const char*, Gesture>>& gestures);
    void endLinkInGesture();
    // Connects to a driver that refuses what showing the power page asks and, unless the program
    // is to end, ends the link on the gesture's request or on "boom"; "Try again?" Yes starts a
    // link that answers every request with power records.
    void connectFor(const Gesture& gesture, LinkEnd way);
    void connectForRebuild(Rebuild rebuild, LinkEnd way);
    // As the program takes a request to end.
    void endOnTermination(TerminationSignal& termination, DialogCanceller& canceller);
    void rebuildBeneathHeldButton(Rebuild rebuild, LinkEnd way, const LostLinkUser& user);
    void showGesturePage(const Gesture& gesture, const LostLinkUser& user);
    void verifyEnd(LinkEnd way, const LostLinkUser& user);
    void verifySiteAlone(LinkEnd way);

    ViewMouse mouse() { return ViewMouse(child<QGraphicsView>(*window, "graphicsView")); }
    void chooseFromMenu(const QPointF& at, const QString& item);
    void editFirstArea();
    void createThirdGroupFromMenu();

    QByteArray siteBefore;
};

void TestSiteMapLostLink::init()
{
    openSimulatorWindow();
    writeSite({record(5, 3, {squareArea(1, 200), squareArea(2, 1400)})});
}

void TestSiteMapLostLink::chooseFromMenu(const QPointF& at, const QString& item)
{
    MenuSteps steps;
    steps.chooseMenuItem(item);
    mouse().rightClick(at);
    QTRY_VERIFY(steps.done());
}

void TestSiteMapLostLink::editFirstArea()
{
    chooseFromMenu(inFirstArea, "Edit");
    const auto handles = [] {
        const Group& group = Group::fromId(firstGroup);
        return group.groupArea ? group.groupArea->handles.size() : 0;
    };
    QTRY_COMPARE(handles(), std::size_t(4));
}

void TestSiteMapLostLink::createThirdGroupFromMenu()
{
    ModalAnswerer::onNext<GroupDlg>([](GroupDlg* dialog) { createThirdGroup(*dialog); });
    chooseFromMenu(bareGround, "New group ...");
}

void TestSiteMapLostLink::connectFor(const Gesture& gesture, LinkEnd way)
{
    QStringList script = oneNcbConnection();
    if (QLatin1String(gesture.page) == QLatin1String("powerPage"))
        script += {QStringLiteral("await PCdownload"), refusalLine};
    if (way != LinkEnd::Termination) {
        const QString awaited = gesture.failingRequest.isEmpty() ? QStringLiteral("boom") : gesture.failingRequest;
        script += {QStringLiteral("await ") + awaited,
                   way == LinkEnd::DriverExit ? QStringLiteral("exit 3") : fatalLine};
    }
    connectFakeScript(script);
    QStringList newLink = oneNcbConnection();
    for (int request = 0; request < 8; ++request)
        newLink += answerWithPower("*", 7);
    const QString newScript = home->filePath(QStringLiteral("new-link.txt"));
    writeFile(newScript, newLink.join(QLatin1Char('\n')).toUtf8());
    qputenv("FAKEDRIVER_SCRIPT", newScript.toUtf8());
    answerer.reset();
}

void TestSiteMapLostLink::showGesturePage(const Gesture& gesture, const LostLinkUser& user)
{
    // The posted work of the preparation is done on the scenario page.
    QCoreApplication::sendPostedEvents();
    const bool refused = QLatin1String(gesture.page) == QLatin1String("powerPage");
    showPage(gesture.page);
    QTRY_COMPARE(user.boxes.size(), refused ? 1 : 0);
    QTRY_VERIFY(!requestPending && QApplication::activeModalWidget() == nullptr);
}

void TestSiteMapLostLink::verifyEnd(LinkEnd way, const LostLinkUser& user)
{
    switch (way) {
    case LinkEnd::FatalThenNo:
    case LinkEnd::DriverExit:
        TIMED_VERIFY(user.lost() && window->link() == nullptr, waitMs);
        QVERIFY(window->isVisible());
        QVERIFY(ncbs.units.empty());
        QVERIFY(areasOnMap(*window).empty());
        break;
    case LinkEnd::FatalThenYes:
        TIMED_VERIFY(user.reconnected(), waitMs);
        TIMED_VERIFY(!requestPending && QApplication::activeModalWidget() == nullptr, waitMs);
        QVERIFY(window->isVisible());
        QCOMPARE(currentNCB->toString(), std::string("5.3"));
        break;
    case LinkEnd::Termination:
        TIMED_VERIFY(!window->isVisible(), waitMs);
        QCOMPARE(window->link(), nullptr);
        break;
    }
    QCOMPARE(user.givenUp, QStringList());
}

// A press on the picture ends whatever edit mode the gesture left, and so stores it.
void TestSiteMapLostLink::verifySiteAlone(LinkEnd way)
{
    if (way == LinkEnd::FatalThenYes)
        QCOMPARE(areasOnMap(*window), (std::set<int>{firstGroup, secondGroup}));
    QVERIFY(!Group::fromId(thirdGroup).groupArea);
    if (window->isVisible()) {
        mouse().click(bareGround);
        QCoreApplication::sendPostedEvents();
    }
    QCOMPARE(fileBytes(dataDir + QStringLiteral("/ncb.cnf")), siteBefore);
}

void TestSiteMapLostLink::addRows(const QList<QPair<const char*, Gesture>>& gestures)
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<LinkEnd>("way");
    const QList<QPair<const char*, LinkEnd>> ways{{"fatal exception, No", LinkEnd::FatalThenNo},
                                                  {"fatal exception, Yes", LinkEnd::FatalThenYes},
                                                  {"driver exit", LinkEnd::DriverExit},
                                                  {"SIGTERM", LinkEnd::Termination}};
    for (const auto& gesture : gestures) {
        for (const auto& way : ways)
            QTest::addRow("%s; %s", gesture.first, way.first) << gesture.second << way.second;
    }
}

void TestSiteMapLostLink::linkEndsInPageRefresh_data()
{
    const auto nothing = [] {};
    const auto selectFirst = [this] { mouse().click(inFirstArea); };
    const auto editFirst = [this] { editFirstArea(); };
    addRows({
        {"new group asks the control source", {"livePage", nothing, [this] { createThirdGroupFromMenu(); }, "getCS"}},
        {"press on another area downloads under the deselection",
         {"powerPage", selectFirst, [this] { mouse().click(inSecondArea); }, "PCdownload"}},
        {"new group while another area is selected",
         {"powerPage", selectFirst, [this] { createThirdGroupFromMenu(); }, "PCdownload"}},
        {"knee dropped",
         {"powerPage", editFirst,
          [this] { mouse().drag(firstAreasThirdKnee, firstAreasThirdKnee + QPointF(100, 100)); }, "PCdownload"}},
        {"save from the menu", {"powerPage", editFirst, [this] { chooseFromMenu(inFirstArea, "Save"); }, "PCdownload"}},
        {"knee added on an edge",
         {"powerPage", editFirst, [this] { mouse().doubleClick(firstAreasRightEdge); }, "PCdownload"}},
        {"area dropped",
         {"powerPage", editFirst, [this] { mouse().drag(inFirstArea, inFirstArea + QPointF(100, 100)); },
          "PCdownload"}},
    });
}

void TestSiteMapLostLink::linkEndsInMapDialog_data()
{
    const auto nothing = [] {};
    addRows({
        {"question to delete the area",
         {"scenariosPage", nothing, [this] { chooseFromMenu(inFirstArea, "Delete"); }, QString(),
          [] { return visibleBox("Delete area for group G 3.1?"); },
          [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click(); }, true}},
        {"press on another area ends the edit mode, whose save fails",
         {"scenariosPage",
          [this] {
              editFirstArea();
              settings->dir = home->filePath(QStringLiteral("missing")).toStdString();
          },
          [this] { mouse().click(inSecondArea); }, QString(), [] { return visibleBox("Unable to write file"); },
          [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); }}},
        {"new-group dialog",
         {"scenariosPage", nothing, [this] { chooseFromMenu(bareGround, "New group ..."); }, QString(),
          [] { return visibleGroupDialog(); },
          [](QWidget* dialog) { createThirdGroup(*static_cast<GroupDlg*>(dialog)); }, true}},
    });
}

void TestSiteMapLostLink::endLinkInGesture()
{
    QFETCH(Gesture, gesture);
    QFETCH(LinkEnd, way);
    connectFor(gesture, way);
    TerminationSignal termination;
    DialogCanceller canceller;
    endOnTermination(termination, canceller);
    const auto terminateSoon = [&termination] { QTimer::singleShot(0, &termination, [] { std::raise(SIGTERM); }); };
    const QMessageBox::StandardButton retry = way == LinkEnd::FatalThenYes ? QMessageBox::Yes : QMessageBox::No;
    std::optional<LateConfirmation> late;
    std::optional<LostLinkUser> plainUser;
    if (gesture.findDialog) {
        const auto confirmed = [confirm = gesture.confirm](QWidget* dialog) {
            confirm(dialog);
            return true;
        };
        late.emplace(*window, retry, gesture.findDialog, confirmed,
                     way == LinkEnd::Termination ? std::function<void()>(terminateSoon) : std::function<void()>());
    } else {
        plainUser.emplace(*window, retry);
    }
    const LostLinkUser& user = late ? late->user : *plainUser;

    gesture.prepare();
    showGesturePage(gesture, user);
    siteBefore = fileBytes(dataDir + QStringLiteral("/ncb.cnf"));
    if (way == LinkEnd::Termination && !gesture.failingRequest.isEmpty())
        sent->onRequest = [&](const QJsonObject& request) {
            if (request.value("cmd").toString() == gesture.failingRequest)
                terminateSoon();
        };
    gesture.perform();

    verifyEnd(way, user);
    if (gesture.failingRequest.isEmpty())
        QCOMPARE(late->confirmed, way != LinkEnd::Termination);
    else
        QVERIFY(sent->commands().contains(gesture.failingRequest));
    if (gesture.leavesSiteAlone)
        verifySiteAlone(way);
}

void TestSiteMapLostLink::endOnTermination(TerminationSignal& termination, DialogCanceller& canceller)
{
    connect(&termination, &TerminationSignal::received, &canceller, &DialogCanceller::cancelAll);
    connect(&termination, &TerminationSignal::received, window.get(), &MainWindow::endOnRequest);
}

void TestSiteMapLostLink::heldButtonOutlivesTheItems_data()
{
    QTest::addColumn<QPointF>("grip");
    QTest::addColumn<Rebuild>("rebuild");
    QTest::addColumn<LinkEnd>("way");
    const QList<QPair<const char*, QPointF>> grips{{"knee", firstAreasThirdKnee}, {"area", inFirstArea}};
    for (const auto& grip : grips) {
        QTest::addRow("%s held, second init_done", grip.first)
            << grip.second << Rebuild::SecondInitDone << LinkEnd::FatalThenNo;
        QTest::addRow("%s held, new group from the keyboard", grip.first)
            << grip.second << Rebuild::NewGroupFromKeyboard << LinkEnd::FatalThenNo;
        for (const auto& way : {QPair<const char*, LinkEnd>{"fatal exception, No", LinkEnd::FatalThenNo},
                                {"fatal exception, Yes", LinkEnd::FatalThenYes},
                                {"driver exit", LinkEnd::DriverExit},
                                {"SIGTERM", LinkEnd::Termination}})
            QTest::addRow("%s held, %s", grip.first, way.first) << grip.second << Rebuild::LinkEnds << way.second;
    }
}

// The drag ends with the items it held: what the pointer does after the rebuild, up to the
// release, moves nothing.
void TestSiteMapLostLink::heldButtonOutlivesTheItems()
{
    QFETCH(QPointF, grip);
    QFETCH(Rebuild, rebuild);
    QFETCH(LinkEnd, way);
    connectForRebuild(rebuild, way);
    TerminationSignal termination;
    DialogCanceller canceller;
    endOnTermination(termination, canceller);
    const LostLinkUser user(*window, way == LinkEnd::FatalThenYes ? QMessageBox::Yes : QMessageBox::No);
    showPage("scenariosPage");
    editFirstArea();

    const ViewMouse held = mouse();
    held.sendToViewport(QEvent::MouseButtonPress, grip);
    held.sendToViewport(QEvent::MouseMove, grip + QPointF(100, 100));
    rebuildBeneathHeldButton(rebuild, way, user);
    const QList<QPointF> afterRebuild = storedPoints(Group::fromId(firstGroup).area.get());
    if (window->isVisible()) {
        held.sendToViewport(QEvent::MouseMove, grip + QPointF(300, 200));
        held.sendToViewport(QEvent::MouseButtonRelease, grip + QPointF(300, 200));
    }

    QCOMPARE(storedPoints(Group::fromId(firstGroup).area.get()), afterRebuild);
    QCOMPARE(shownPoints(Group::fromId(firstGroup).groupArea.get()), afterRebuild);
    // Nor does the release take the area back into edit mode.
    const Group& first = Group::fromId(firstGroup);
    QVERIFY(!first.groupArea || first.groupArea->handles.empty());
    // Nor is the pointer left as the open hand of the drag.
    QCOMPARE(child<QGraphicsView>(*window, "graphicsView")->viewport()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(user.givenUp, QStringList());
}

void TestSiteMapLostLink::connectForRebuild(Rebuild rebuild, LinkEnd way)
{
    if (rebuild == Rebuild::LinkEnds) {
        connectFor(Gesture{"scenariosPage", {}, {}}, way);
        return;
    }
    QStringList script = oneNcbConnection();
    if (rebuild == Rebuild::SecondInitDone)
        script += {QStringLiteral("await boom"), eventLine("init_done", QJsonObject())};
    connectFakeScript(script);
    answerer.reset();
}

void TestSiteMapLostLink::rebuildBeneathHeldButton(Rebuild rebuild, LinkEnd way, const LostLinkUser& user)
{
    const std::weak_ptr<GroupArea> held = Group::fromId(firstGroup).groupArea;
    switch (rebuild) {
    case Rebuild::SecondInitDone:
        window->link()->send({{"cmd", "boom"}});
        TIMED_VERIFY2(held.expired(), "the areas are built anew", waitMs);
        TIMED_VERIFY2(user.boxes.size() == 1 && QApplication::activeModalWidget() == nullptr,
                      "the notice of the second init_done is shown and closed", waitMs);
        QCOMPARE(areasOnMap(*window), (std::set<int>{firstGroup, secondGroup}));
        break;
    case Rebuild::NewGroupFromKeyboard: {
        MenuSteps steps;
        steps.chooseMenuItem("New group ...");
        ModalAnswerer::onNext<GroupDlg>([](GroupDlg* dialog) { createThirdGroup(*dialog); });
        pressMenuKey(*child<QGraphicsView>(*window, "graphicsView"));
        QTRY_VERIFY(steps.done() && Group::fromId(thirdGroup).groupArea);
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        break;
    }
    case Rebuild::LinkEnds:
        if (way == LinkEnd::Termination)
            std::raise(SIGTERM);
        else
            window->link()->send({{"cmd", "boom"}});
        verifyEnd(way, user);
        break;
    }
    QVERIFY(held.expired() || held.lock()->handles.empty());
}

QTEST_MAIN(TestSiteMapLostLink)
#include "tst_sitemaplostlink.moc"
