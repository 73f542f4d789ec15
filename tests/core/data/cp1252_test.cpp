/*
 * Checks the code page conversion used for table text: encoding to and decoding from single bytes,
 * refusing characters the code page lacks, naming the first character a one-line text refuses, and
 * folding the case of accented letters.
 */
#include "core/data/cp1252.h"

#include <gtest/gtest.h>
#include <vector>

TEST(Cp1252, RoundTripsDutchAndEuroCharacters) {
    const QString text = QStringLiteral("Noël Çelik – € 12,50 “café” ë");
    const auto bytes = cp1252::encode(text);
    ASSERT_TRUE(bytes.has_value());
    // Each character of the sample maps to one byte, so the byte count equals the QString length;
    // the text has no surrogate pairs.
    EXPECT_EQ(bytes->size(), text.size());
    // The byte at the euro sign's index must be 0x80, which relies on string and byte positions
    // lining up one to one.
    EXPECT_EQ(static_cast<unsigned char>(bytes->at(text.indexOf(QChar(0x20AC)))), 0x80);
    EXPECT_EQ(cp1252::decode(*bytes), text);
}

TEST(Cp1252, RefusesCharactersOutsideTheCodePage) {
    EXPECT_FALSE(cp1252::encode(QStringLiteral("Coşkun")).has_value());
    // firstUnencodable returns the offending character itself, here U+015F, rather than a position
    // or a flag.
    EXPECT_EQ(cp1252::firstUnencodable(QStringLiteral("Coşkun")), QString(QChar(0x015F)));
    EXPECT_TRUE(cp1252::canEncode(QStringLiteral("Zoë")));
}

TEST(Cp1252, OneLineTextsRefuseControlCharactersAndNameTheWholeCharacter) {
    struct Case {
        QString text;
        QString refused; // the first character refused, empty when the text is accepted
        QString name;
    };
    const QString emoji = QString::fromUtf8("😀");
    const std::vector<Case> cases = {
        {QStringLiteral("Contributie € 12,50 “café”"), QString(), QString()},
        {QStringLiteral("Huur\tzaal"), QStringLiteral("\t"), QStringLiteral("U+0009 (tab)")},
        {QStringLiteral("Huur\nzaal"), QStringLiteral("\n"), QStringLiteral("U+000A (regeleinde)")},
        {QStringLiteral("Huur\r"), QStringLiteral("\r"), QStringLiteral("U+000D (regeleinde)")},
        {QStringLiteral("a\x7F"), QStringLiteral("\x7F"), QStringLiteral("U+007F (stuurteken)")},
        {QString(QChar(0x81)), QString(QChar(0x81)), QStringLiteral("U+0081 (stuurteken)")},
        {QStringLiteral("Feest ") + emoji + QStringLiteral("!"), emoji, "'" + emoji + "'"},
        {QStringLiteral("Coşkun\t"), QStringLiteral("ş"), QStringLiteral("'ş'")},
    };
    for (const Case& c : cases) {
        const QString refused = cp1252::firstRefusedInLine(c.text);
        EXPECT_EQ(refused, c.refused) << c.text.toStdString();
        // The name is only asked for when something is refused, since accepted texts carry empty
        // expected names.
        if (!refused.isEmpty()) {
            EXPECT_EQ(cp1252::characterName(refused), c.name) << c.text.toStdString();
        }
    }
    // The code page alone refuses the emoji whole, not half of its surrogate pair.
    EXPECT_EQ(cp1252::firstUnencodable(QStringLiteral("ok ") + emoji), emoji);
}

TEST(Cp1252, FoldsCaseOfAccentedLetters) {
    EXPECT_EQ(cp1252::foldCase('a'), 'A');
    EXPECT_EQ(cp1252::foldCase(0xEB), 0xCB); // ë -> Ë
    EXPECT_EQ(cp1252::foldCase(0xF7), 0xF7); // ÷ stays
    EXPECT_EQ(cp1252::foldCase('1'), '1');
}

TEST(Cp1252, UndefinedBytesSurviveAReadAndWriteBack) {
    // These bytes must decode to something that encodes back to the same byte, or reading and
    // rewriting a file would alter them.
    for (char byte : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
        const QByteArray original(1, byte);
        const auto again = cp1252::encode(cp1252::decode(original));
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, original);
    }
}
