#include "core/data/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, RoundTripsDutchAndEuroCharacters) {
    const QString text = QStringLiteral("Noël Çelik – € 12,50 “café” ë");
    const auto bytes = cp1252::encode(text);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), text.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes->at(text.indexOf(QChar(0x20AC)))), 0x80);
    EXPECT_EQ(cp1252::decode(*bytes), text);
}

TEST(Cp1252, RefusesCharactersOutsideTheCodePage) {
    EXPECT_FALSE(cp1252::encode(QStringLiteral("Coşkun")).has_value());
    EXPECT_EQ(cp1252::firstUnencodable(QStringLiteral("Coşkun")), QChar(0x015F));
    EXPECT_TRUE(cp1252::canEncode(QStringLiteral("Zoë")));
}

TEST(Cp1252, FoldsCaseOfAccentedLetters) {
    EXPECT_EQ(cp1252::foldCase('a'), 'A');
    EXPECT_EQ(cp1252::foldCase(0xEB), 0xCB); // ë -> Ë
    EXPECT_EQ(cp1252::foldCase(0xF7), 0xF7); // ÷ stays
    EXPECT_EQ(cp1252::foldCase('1'), '1');
}

TEST(Cp1252, UndefinedBytesSurviveAReadAndWriteBack) {
    for (char byte : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
        const QByteArray original(1, byte);
        const auto again = cp1252::encode(cp1252::decode(original));
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, original);
    }
}
