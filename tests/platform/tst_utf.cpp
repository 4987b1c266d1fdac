/*
 * Checks the UTF-8 and UTF-16 conversions and the Codepoint reader and writers of utf_utils with
 * table-driven Qt tests. Inputs and expectations are written as space-separated hex, so each row
 * reads as bytes or 16-bit units. Helpers turn that hex into std::string or utf::WideString and
 * turn results back into upper-case hex for QCOMPARE. Each conversion row checks two forms: the
 * strict form, which reports "throws" on bad input, and the tolerant form, which is expected to
 * put FFFD in its place. The reader tests drive Codepoint::input and input_safe through
 * std::function sources that count the units they hand out, so a row can check how far a read got.
 */
#include "utf_utils.h"

#include <QtTest>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// fromHex skips the spaces between pairs, so "C3 A9" gives the two bytes C3 and A9, and "" gives
// an empty string.
std::string bytesFromHex(const QString& hex)
{
    return QByteArray::fromHex(hex.toLatin1()).toStdString();
}

// Splits on spaces and parses each word as one 16-bit unit; SkipEmptyParts makes "" give no units
// instead of one zero unit. A word that does not parse becomes 0, since toUShort gets no ok flag.
utf::WideString unitsFromHex(const QString& hex)
{
    utf::WideString units;
    for (const QString& word : hex.split(' ', Qt::SkipEmptyParts))
        units.push_back(utf::WideChar(word.toUShort(nullptr, 16)));
    return units;
}

QString hexOf(const std::string& bytes)
{
    // toHex(' ') puts spaces between the pairs and toUpper matches the tables' spelling, so bytes
    // C3 A9 come back as "C3 A9".
    return QByteArray::fromStdString(bytes).toHex(' ').toUpper();
}

QString hexOf(const utf::WideString& units)
{
    QStringList words;
    for (utf::WideChar unit : units)
        words << QString("%1").arg(unsigned(unit), 4, 16, QChar('0')).toUpper();
    return words.join(' ');
}

// What a strict conversion gave: the units in hex, or "throws".
template <typename Convert, typename Text>
QString strictResult(Convert convert, const Text& text)
{
    // Only invalid_encoding_exception turns into "throws". Any other exception escapes and fails
    // the test function, so a row cannot pass by throwing the wrong type.
    try {
        return hexOf(convert(text));
    } catch (const utf::invalid_encoding_exception&) {
        return "throws";
    }
}

std::string utf8Of(utf::Codepoint codepoint)
{
    std::string bytes;
    // The explicit std::function<void(char)> tells output which unit type to emit, here UTF-8
    // bytes; utf16Of does the same with WideChar.
    codepoint.output(std::function<void(char)>([&](char byte) { bytes.push_back(byte); }));
    return bytes;
}

utf::WideString utf16Of(utf::Codepoint codepoint)
{
    utf::WideString units;
    codepoint.output(std::function<void(utf::WideChar)>([&](utf::WideChar unit) { units.push_back(unit); }));
    return units;
}

// A source over the bytes that counts how many were taken.
std::function<bool(char&)> sourceOf(const std::string& bytes, std::size_t& position)
{
    // Captures both by reference, so the source must not outlive bytes or position; callers read
    // position afterwards to see how many bytes were taken.
    return [&bytes, &position](char& byte) {
        // At the end the source returns false rather than throwing; that is how it reports it is
        // drained.
        if (position == bytes.size())
            return false;
        byte = bytes[position++];
        return true;
    };
}

// The tolerant conversions promise not to throw.
static_assert(noexcept(utf::s2ws_utf_safe(std::string())));
static_assert(noexcept(utf::ws2s_utf_safe(utf::WideString())));

} // namespace

// Each X_data slot declares columns and rows, and Qt runs the slot X once per row, with QFETCH
// reading that row's values.
class TestUtf : public QObject
{
    Q_OBJECT
private slots:
    void utf8ToUtf16_data();
    void utf8ToUtf16();
    void utf16ToUtf8_data();
    void utf16ToUtf8();
    void writers_data();
    void writers();
    void readerSignalsTheEndApartFromTheReplacementCharacter();
    void safeReaderKeepsWhatItTook_data();
    void safeReaderKeepsWhatItTook();
    void safeReaderTurnsFailuresOfTheSourceIntoInvalid_data();
    void safeReaderTurnsFailuresOfTheSourceIntoInvalid();
};

void TestUtf::utf8ToUtf16_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("strict");
    QTest::addColumn<QString>("safe");

    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("ascii") << "41 42" << "0041 0042" << "0041 0042";
    QTest::newRow("two bytes") << "C3 A9" << "00E9" << "00E9";
    QTest::newRow("three bytes") << "E2 82 AC" << "20AC" << "20AC";
    QTest::newRow("four bytes") << "F0 9F 98 80" << "D83D DE00" << "D83D DE00";
    QTest::newRow("highest code point") << "F4 8F BF BF" << "DBFF DFFF" << "DBFF DFFF";
    // A real U+FFFD in the input converts like any other character in both forms, so getting FFFD
    // in the output does not mean the input was bad.
    QTest::newRow("genuine replacement character") << "EF BF BD" << "FFFD" << "FFFD";
    // C3 opens a two-byte sequence, but 41 is no continuation byte. The tolerant form replaces
    // only C3 and still converts 41 as its own character.
    QTest::newRow("breaking byte read again") << "C3 41" << "throws" << "FFFD 0041";
    QTest::newRow("lone trailing lead byte") << "41 C3" << "throws" << "0041 FFFD";
    // The three bytes of a cut sequence give a single FFFD, not one per byte.
    QTest::newRow("truncated four bytes") << "F0 9F 98" << "throws" << "FFFD";
    QTest::newRow("stray continuation byte") << "80 41" << "throws" << "FFFD 0041";
    QTest::newRow("lead byte F8") << "F8 41" << "throws" << "FFFD 0041";
    QTest::newRow("overlong two bytes") << "C0 80" << "throws" << "FFFD";
    QTest::newRow("overlong three bytes") << "E0 80 80 41" << "throws" << "FFFD 0041";
    QTest::newRow("overlong four bytes") << "F0 8F BF BF" << "throws" << "FFFD";
    QTest::newRow("surrogate") << "ED A0 80" << "throws" << "FFFD";
    QTest::newRow("above U+10FFFF") << "F4 90 80 80" << "throws" << "FFFD";
    // The first C3 fails on the second C3, which then opens a good sequence with A9, so the result
    // is one FFFD and then 00E9.
    QTest::newRow("two bad sequences") << "C3 C3 A9" << "throws" << "FFFD 00E9";
}

void TestUtf::utf8ToUtf16()
{
    QFETCH(QString, input);
    QFETCH(QString, strict);
    QFETCH(QString, safe);
    const std::string bytes = bytesFromHex(input);
    QCOMPARE(strictResult(utf::s2ws_utf, bytes), strict);
    QCOMPARE(hexOf(utf::s2ws_utf_safe(bytes)), safe);
}

void TestUtf::utf16ToUtf8_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("strict");
    QTest::addColumn<QString>("safe");

    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("ascii") << "0041" << "41" << "41";
    QTest::newRow("two bytes") << "00E9" << "C3 A9" << "C3 A9";
    QTest::newRow("three bytes") << "20AC" << "E2 82 AC" << "E2 82 AC";
    QTest::newRow("surrogate pair") << "D83D DE00" << "F0 9F 98 80" << "F0 9F 98 80";
    QTest::newRow("genuine replacement character") << "FFFD" << "EF BF BD" << "EF BF BD";
    QTest::newRow("high surrogate then letter") << "D800 0041" << "throws" << "EF BF BD 41";
    QTest::newRow("high surrogate at the end") << "0041 D800" << "throws" << "41 EF BF BD";
    QTest::newRow("low surrogate first") << "DC00 0041" << "throws" << "EF BF BD 41";
    // The first D800 has no low surrogate after it and is replaced alone; D83D then pairs with
    // DE00.
    QTest::newRow("two high surrogates then low") << "D800 D83D DE00" << "throws" << "EF BF BD F0 9F 98 80";
}

void TestUtf::utf16ToUtf8()
{
    QFETCH(QString, input);
    QFETCH(QString, strict);
    QFETCH(QString, safe);
    const utf::WideString units = unitsFromHex(input);
    QCOMPARE(strictResult(utf::ws2s_utf, units), strict);
    QCOMPARE(hexOf(utf::ws2s_utf_safe(units)), safe);
}

void TestUtf::writers_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<QString>("utf8");
    QTest::addColumn<QString>("utf16");

    QTest::newRow("zero") << 0u << "00" << "0000";
    QTest::newRow("last of one byte") << 0x7Fu << "7F" << "007F";
    QTest::newRow("first of two bytes") << 0x80u << "C2 80" << "0080";
    QTest::newRow("last of two bytes") << 0x7FFu << "DF BF" << "07FF";
    QTest::newRow("first of three bytes") << 0x800u << "E0 A0 80" << "0800";
    QTest::newRow("last below surrogates") << 0xD7FFu << "ED 9F BF" << "D7FF";
    // The writers do not throw. A surrogate value and anything above 10FFFF come out as the
    // replacement character in both encodings.
    QTest::newRow("surrogate") << 0xD800u << "EF BF BD" << "FFFD";
    QTest::newRow("last of three bytes") << 0xFFFFu << "EF BF BF" << "FFFF";
    QTest::newRow("first of four bytes") << 0x10000u << "F0 90 80 80" << "D800 DC00";
    QTest::newRow("highest code point") << 0x10FFFFu << "F4 8F BF BF" << "DBFF DFFF";
    QTest::newRow("above U+10FFFF") << 0x110000u << "EF BF BD" << "FFFD";
    QTest::newRow("above 21 bits") << 0x200000u << "EF BF BD" << "FFFD";
}

void TestUtf::writers()
{
    QFETCH(uint, value);
    QFETCH(QString, utf8);
    QFETCH(QString, utf16);
    QCOMPARE(hexOf(utf8Of(utf::Codepoint(value))), utf8);
    QCOMPARE(hexOf(utf16Of(utf::Codepoint(value))), utf16);
}

void TestUtf::readerSignalsTheEndApartFromTheReplacementCharacter()
{
    const std::string bytes = bytesFromHex("EF BF BD");
    std::size_t position = 0;
    const std::function<bool(char&)> source = sourceOf(bytes, position);
    // A genuine EF BF BD reads back equal to INVALID, so INVALID cannot tell a bad sequence from a
    // real FFFD. The drained source must then give END, which differs from INVALID.
    QCOMPARE(utf::Codepoint::input(source), utf::Codepoint::INVALID);
    QCOMPARE(utf::Codepoint::input(source), utf::Codepoint::END);
    QVERIFY(utf::Codepoint::END != utf::Codepoint::INVALID);
}

// A reader on its own cannot give a unit back: what a failed read took stays taken.
void TestUtf::safeReaderKeepsWhatItTook_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<uint>("codepoint");
    QTest::addColumn<int>("taken");

    QTest::newRow("good sequence") << "C3 A9 41" << 0xE9u << 2;
    // 41 is taken while checking for a continuation byte and is not given back, so position ends
    // at 2. The string conversion above still yields 0041 for the same input.
    QTest::newRow("breaking byte") << "C3 41" << 0xFFFDu << 2;
    QTest::newRow("stray continuation byte") << "80 41" << 0xFFFDu << 1;
    // Both bytes of the cut sequence are taken before the source runs dry.
    QTest::newRow("truncated") << "E2 82" << 0xFFFDu << 2;
}

void TestUtf::safeReaderKeepsWhatItTook()
{
    QFETCH(QString, input);
    QFETCH(uint, codepoint);
    QFETCH(int, taken);
    const std::string bytes = bytesFromHex(input);
    std::size_t position = 0;
    // The source is a temporary used only inside input_safe; position outlives it and records how
    // far the read got.
    QCOMPARE(utf::Codepoint::input_safe(sourceOf(bytes, position)).value, codepoint);
    QCOMPARE(int(position), taken);
}

void TestUtf::safeReaderTurnsFailuresOfTheSourceIntoInvalid_data()
{
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("source");

    // The source gives the input's units, then fails as the source column says.
    QTest::newRow("empty byte source") << false << "" << "empty";
    QTest::newRow("byte source failing at once") << false << "" << "throws";
    QTest::newRow("byte source failing inside a sequence") << false << "E2 82" << "throws";
    QTest::newRow("byte source throwing no standard exception") << false << "C3" << "throws an int";
    QTest::newRow("empty unit source") << true << "" << "empty";
    QTest::newRow("unit source failing at once") << true << "" << "throws";
    QTest::newRow("unit source failing after a high surrogate") << true << "D83D" << "throws";
    QTest::newRow("unit source throwing no standard exception") << true << "D83D" << "throws an int";
}

void TestUtf::safeReaderTurnsFailuresOfTheSourceIntoInvalid()
{
    QFETCH(bool, wide);
    QFETCH(QString, input);
    QFETCH(QString, source);
    // One generic body serves std::string (char units) and WideString (WideChar units); Unit is
    // taken from the container's value_type.
    const auto read = [&](auto units) {
        using Unit = typename decltype(units)::value_type;
        std::size_t taken = 0;
        std::function<bool(Unit&)> next;
        // In the "empty" rows, next stays a std::function with no target, so input_safe must cope
        // with a source it cannot call.
        if (source != QLatin1String("empty")) {
            next = [&](Unit& unit) -> bool {
                // Once the units run out, the source throws instead of returning false. The int
                // case checks that input_safe catches more than std::exception.
                if (taken == units.size() && source == QLatin1String("throws an int"))
                    throw 42;
                if (taken == units.size())
                    throw std::runtime_error("source failed");
                unit = units[taken++];
                return true;
            };
        }
        const utf::Codepoint codepoint = utf::Codepoint::input_safe(next);
        // tookAll shows that every unit was handed out before the failure, so INVALID comes from
        // the source failing at the end and not from an early stop. An empty source gives 0 == 0.
        return std::make_pair(codepoint, taken == units.size());
    };
    // Both branches have the same type, std::pair<utf::Codepoint, bool>, so the conditional and
    // the structured binding compile.
    const auto [codepoint, tookAll] = wide ? read(unitsFromHex(input)) : read(bytesFromHex(input));
    QCOMPARE(codepoint, utf::Codepoint::INVALID);
    QVERIFY(tookAll);
}

// APPLESS creates no QCoreApplication, which none of these tests needs.
QTEST_APPLESS_MAIN(TestUtf)
#include "tst_utf.moc"
