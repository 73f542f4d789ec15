/*
 * Tests help::findTopic, which locates a topic heading in a QTextDocument. It also checks that the
 * manual shipped beside the built program contains every topic the help screens and search menus
 * name. The parameterized cases expect a case-sensitive match at the first exact occurrence,
 * anywhere in a line, with a table of contents counting as an occurrence. Empty or absent topics
 * find nothing.
 */
#include "core/help/helptopics.h"
#include "core/help/manualfile.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

struct FindCase {
    const char* name;
    QString text;
    QString topic;
    int expected; // position of the found text, -1 when not found
};

class FindTopic : public testing::TestWithParam<FindCase> {};

TEST_P(FindTopic, FindsTheFirstExactOccurrence) {
    const FindCase& c = GetParam();
    QTextDocument document;
    document.setPlainText(c.text);
    // A null cursor means the topic was not found. Otherwise the cursor's selection covers the
    // found text.
    const QTextCursor found = help::findTopic(document, c.topic);
    if (c.expected < 0) {
        EXPECT_TRUE(found.isNull());
        return;
    }
    ASSERT_FALSE(found.isNull());
    // The offset counts characters from the start of the document. In HeadingOnly, "Inleiding\n"
    // is 10 characters, so the heading starts at 10. In PrefixOfALongerHeading, "3.3a VOORTGANG\n"
    // is 15 characters, so the match starts at 15.
    EXPECT_EQ(found.selectionStart(), c.expected);
    EXPECT_EQ(found.selectedText(), c.topic);
}

// A contents block of 7 characters before the topic line ("Inhoud\n"), so the first occurrence is
// in the contents, at offset 7.
const QString kContents = QStringLiteral("Inhoud\n4.1 INVOER LEDEN\n4.2 CONTRIBUTIES\n\n");

INSTANTIATE_TEST_SUITE_P(
    Cases, FindTopic,
    testing::Values(FindCase{"HeadingOnly",
                             QStringLiteral("Inleiding\n4.1 INVOER LEDEN\nHier voert u leden in."),
                             QStringLiteral("4.1 INVOER LEDEN"), 10},
                    FindCase{"SmallLettersAreNotTheTopic",
                             QStringLiteral("Inleiding\n4.1 invoer leden\nHier voert u leden in."),
                             QStringLiteral("4.1 INVOER LEDEN"), -1},
                    FindCase{"MixedCapitalsSkippedForTheExactOne",
                             QStringLiteral("4.1 Invoer Leden\n4.1 INVOER LEDEN"),
                             QStringLiteral("4.1 INVOER LEDEN"), 17},
                    FindCase{"TableOfContentsComesFirst",
                             kContents + QStringLiteral("4.1 INVOER LEDEN\ntekst"),
                             QStringLiteral("4.1 INVOER LEDEN"), 7},
                    FindCase{"InsideALine", QStringLiteral("Zie ook 3.3a VOORTGANG verderop."),
                             QStringLiteral("3.3a VOORTGANG"), 8},
                    FindCase{"PrefixOfALongerHeading",
                             QStringLiteral("3.3a VOORTGANG\n3.3 BEGROTING"),
                             QStringLiteral("3.3 BEGROTING"), 15},
                    FindCase{"EmptyTopicFindsNothing", QStringLiteral("tekst"), QString(), -1},
                    FindCase{"MissingTopic", QStringLiteral("4.1 INVOER LEDEN"),
                             QStringLiteral("4.4 VERZONDEN E-MAIL"), -1}),
    [](const testing::TestParamInfo<FindCase>& info) { return info.param.name; });

// The manual copied beside the program by the build.
QString builtManual() {
    // KIWO_BINARY names the built program; the manual is expected under kManualName in the same
    // directory.
    return QFileInfo(QStringLiteral(KIWO_BINARY)).absoluteDir().filePath(help::kManualName);
}

TEST(Manual, BesideTheProgramReadsAndHoldsEveryChapter) {
    // installedManual must pick the file beside the program when it exists.
    ASSERT_EQ(help::installedManual(QStringLiteral(KIWO_BINARY)), builtManual());
    QTextDocument manual;
    // loadManual returns an empty string on success and a message otherwise.
    ASSERT_EQ(help::loadManual(builtManual(), manual), QString());
    // The topics of both the screens and every search menu item must each be found in the real
    // manual.
    QStringList topics = help::screenTopics();
    for (const help::SearchMenu& menu : help::searchMenus()) {
        for (const help::SearchItem& item : menu.items) {
            topics << item.topic;
        }
    }
    for (const QString& topic : topics) {
        EXPECT_FALSE(help::findTopic(manual, topic).isNull()) << topic.toStdString();
    }
}

} // namespace
