#pragma once

#include <QString>
#include <QtTest>

// Long waits that fail at their time-out, with a message. Qt's QTRY_* macros go on for twice
// the time-out more before they report a failure: a wait of a minute would end the program as a
// bare time-out of CTest instead.
#define TIMED_VERIFY2(condition, message, timeoutMs)                                                                   \
    do {                                                                                                               \
        if (!QTest::qWaitFor([&]() -> bool { return bool(condition); }, timeoutMs))                                   \
            QFAIL(qPrintable(                                                                                          \
                QStringLiteral("%1 (waited %2 s)").arg(QString(message), QString::number((timeoutMs) / 1000))));       \
    } while (false)

// The condition's text is the message.
#define TIMED_VERIFY(condition, timeoutMs) TIMED_VERIFY2(condition, #condition, timeoutMs)

#define TIMED_COMPARE(actual, expected, timeoutMs)                                                                     \
    do {                                                                                                               \
        if (!QTest::qWaitFor([&]() -> bool { return (actual) == (expected); }, timeoutMs))                            \
            qWarning("waited %d s", (timeoutMs) / 1000);                                                               \
        QCOMPARE(actual, expected);                                                                                    \
    } while (false)
