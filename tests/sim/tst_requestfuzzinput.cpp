// The request harness's seeds run the commands' effects on the simulated NCB, not only their checks.
#include "framing.h"
#include "simclock.h"
#include "simrequestinput.h"
#include "testpaths.h"

#include <QFile>
#include <QJsonDocument>
#include <QtTest>

#include <functional>

namespace {

using StateCheck = std::function<bool(const NcbState&)>;

// Checks that the saved request seeds for the request fuzz harness change the simulated NCB's
// state, not only pass validation. Each seed file is split into requests by Framing, and every
// request runs through SimRequestInput against one SimNcb on a fixed SimClock. The NCB's snapshot
// is then tested by the row's predicate. The data function pairs a seed file name with a
// StateCheck lambda. A seed that cannot be opened yields a default NcbState, which the rows'
// checks are expected to reject.
NcbState afterSeed(const QString& seed)
{
    QFile file(TestPaths::sourceDir() + QStringLiteral("/tests/fuzz/corpus/sim_requests/") + seed);
    if (!file.open(QIODevice::ReadOnly))
        return NcbState();
    Framing framing;
    const Framing::Fed fed = framing.feed(file.readAll());
    SimClock clock(1);
    SimNcb ncb(0, ChannelSpec{QStringLiteral("COM1"), 1, 1, false}, NcbState(), clock);
    // A request text that is not a JSON object becomes an empty object through QJsonDocument, so
    // it is still run rather than skipped.
    for (const QByteArray& text : fed.requests)
        SimRequestInput::run(ncb, QJsonDocument::fromJson(text).object());
    return ncb.snapshot();
}

} // namespace

// Registers the std::function type so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(StateCheck)

class TestRequestFuzzInput : public QObject
{
    Q_OBJECT
private slots:
    void seedChangesTheState_data();
    void seedChangesTheState();
};

void TestRequestFuzzInput::seedChangesTheState_data()
{
    QTest::addColumn<QString>("seed");
    QTest::addColumn<StateCheck>("changed");

    // Group index 2 is the third group, and all five setter rows read the same seed file.
    QTest::newRow("setBR") << "setters" << StateCheck([](const NcbState& s) { return s.groups[2].br == 128; });
    QTest::newRow("setPC") << "setters" << StateCheck([](const NcbState& s) { return s.groups[2].watt == 250; });
    QTest::newRow("setMaxBr") << "setters" << StateCheck([](const NcbState& s) { return s.maxBr == 55; });
    QTest::newRow("setCS") << "setters" << StateCheck([](const NcbState& s) { return s.controlSource == QLatin1Char('K'); });
    QTest::newRow("setNTX") << "setters" << StateCheck([](const NcbState& s) { return s.ntx == 1; });
    QTest::newRow("SceneryUpload") << "upload_clock"
                                   << StateCheck([](const NcbState& s) { return !s.schedule.toJson().isEmpty(); });
    QTest::newRow("setRTC") << "upload_clock" << StateCheck([](const NcbState& s) { return s.clockOffsetMs != 0; });
}

void TestRequestFuzzInput::seedChangesTheState()
{
    QFETCH(QString, seed);
    QFETCH(StateCheck, changed);
    QVERIFY(changed(afterSeed(seed)));
}

QTEST_MAIN(TestRequestFuzzInput)
#include "tst_requestfuzzinput.moc"
