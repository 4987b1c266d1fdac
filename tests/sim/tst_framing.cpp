// The driver pipes' byte framing, read by read: requests cut anywhere still come out whole.
#include "framing.h"

#include <QJsonObject>
#include <QtTest>

using Reads = QList<QByteArray>;
using Requests = QList<QByteArray>;

class TestFraming : public QObject
{
    Q_OBJECT

private slots:
    void feedSplitsRequests_data();
    void feedSplitsRequests();
    void oversizedRequestIsDroppedUpToItsLineFeed();
    void encodeEndsCompactJsonWithNul();
};

void TestFraming::feedSplitsRequests_data()
{
    // Each row's reads are fed in turn, and the requests are collected across all of them, so a
    // request may complete in a later read.
    QTest::addColumn<Reads>("reads");
    QTest::addColumn<Requests>("requests");

    QTest::newRow("one request") << Reads{"{\"cmd\":\"a\"}\x02\n"} << Requests{"{\"cmd\":\"a\"}"};
    QTest::newRow("split across reads")
        << Reads{"{\"cmd\":", "\"a\"", "}\x02\n"} << Requests{"{\"cmd\":\"a\"}"};
    QTest::newRow("terminator split between reads") << Reads{"{}\x02", "\n"} << Requests{"{}"};
    QTest::newRow("two in one read") << Reads{"{\"n\":1}\x02\n{\"n\":2}\x02\n"}
                                     << Requests{"{\"n\":1}", "{\"n\":2}"};
    QTest::newRow("one and the start of the next")
        << Reads{"{\"n\":1}\x02\n{\"n\"", ":2}\x02\n"} << Requests{"{\"n\":1}", "{\"n\":2}"};
    QTest::newRow("line feed alone ends a request") << Reads{"{}\n"} << Requests{"{}"};
    QTest::newRow("carriage return dropped") << Reads{"{}\r\n"} << Requests{"{}"};
    QTest::newRow("0x02 inside kept") << Reads{"{\"s\":\"\x02\"}\x02\n"} << Requests{"{\"s\":\"\x02\"}"};
    QTest::newRow("empty and blank lines dropped") << Reads{"\x02\n\n  \x02\n{}\x02\n"} << Requests{"{}"};
    QTest::newRow("no terminator yet") << Reads{"{\"cmd\":\"a\"}\x02"} << Requests{};
    QTest::newRow("nothing") << Reads{""} << Requests{};
}

void TestFraming::feedSplitsRequests()
{
    QFETCH(Reads, reads);
    QFETCH(Requests, requests);

    Framing framing;
    Requests fed;
    for (const QByteArray& read : reads) {
        const Framing::Fed result = framing.feed(read);
        // None of these rows reaches the size limit.
        QCOMPARE(result.oversized, 0);
        fed << result.requests;
    }
    QCOMPARE(fed, requests);
}

// After the first request, pending holds half the limit; the second chunk brings it to exactly the
// limit, which is not yet too long, and "xx" takes it over by two bytes.
void TestFraming::oversizedRequestIsDroppedUpToItsLineFeed()
{
    Framing framing;
    const QByteArray chunk(Framing::maxRequestBytes / 2, 'x');
    QCOMPARE(framing.feed("{}\x02\n" + chunk).requests, Requests{"{}"});
    QCOMPARE(framing.feed(chunk).oversized, 0);
    const Framing::Fed over = framing.feed("xx");
    QCOMPARE(over.oversized, 1);
    QVERIFY(over.requests.isEmpty());
    // The rest of the long request is skipped, however it is cut, and counted once.
    QCOMPARE(framing.feed(chunk).oversized, 0);
    const Framing::Fed after = framing.feed("tail\x02\n{\"n\":1}\x02\n");
    QCOMPARE(after.oversized, 0);
    QCOMPARE(after.requests, Requests{"{\"n\":1}"});
}

void TestFraming::encodeEndsCompactJsonWithNul()
{
    const QByteArray bytes = Framing::encode(QJsonObject{{"event", "greeter"}, {"n", 1}});
    // Compact JSON with no spaces, then one NUL: 25 characters plus the NUL make 26.
    QCOMPARE(bytes, QByteArray("{\"event\":\"greeter\",\"n\":1}\0", 26));
}

QTEST_GUILESS_MAIN(TestFraming)
#include "tst_framing.moc"
