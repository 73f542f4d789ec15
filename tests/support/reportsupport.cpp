/*
 * Helpers for tests on laid-out report pages. They pick text items out of a page, group items into
 * lines by position, extract a written PDF's text through pdftotext, and set account balances in
 * an open administration. The item queries all go through texts(), which copies the page's
 * TextItem alternatives in page order.
 */
#include "support/reportsupport.h"

#include "core/data/databases.h"
#include "core/ledger/declar.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTextDocument>
#include <algorithm>
#include <gtest/gtest.h>

namespace reporttest {

// An application of any kind that already exists is kept. argc and argv are static because the
// application holds on to them for its whole life.
void ensureGuiApplication() {
    if (QCoreApplication::instance()) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "kiwo_core_tests";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends; destroying it after the tests gains nothing.
    new QGuiApplication(argc, argv);
}

QString pdfWords(const QString& file) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // Waits up to 30 seconds. A timeout or a non-zero exit is recorded as a non-fatal failure,
    // together with the reader's error output, and whatever output there is still gets returned.
    EXPECT_TRUE(reader.waitForFinished(30000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

std::vector<report::TextItem> texts(const report::Page& page) {
    return itemsOf<report::TextItem>(page);
}

QStringList textsOf(const report::Page& page) {
    QStringList all;
    for (const report::TextItem& item : texts(page)) {
        all << item.text;
    }
    return all;
}

std::vector<report::TextItem> find(const report::Page& page, const QString& text) {
    std::vector<report::TextItem> found;
    for (const report::TextItem& item : texts(page)) {
        if (item.text == text) {
            found.push_back(item);
        }
    }
    return found;
}

// With no match or several matches, the expectation fails but the test goes on: no match returns a
// default TextItem, several return the first.
report::TextItem only(const report::Page& page, const QString& text) {
    const std::vector<report::TextItem> found = find(page, text);
    EXPECT_EQ(found.size(), 1u) << "text \"" << text.toStdString() << "\"";
    return found.empty() ? report::TextItem{} : found.front();
}

// Items count as on the line when their vertical centres differ by less than 1.0; the item itself
// is included and empty texts are dropped. Sorting by the right edge, not the left, orders them
// from left to right.
QStringList lineOf(const report::Page& page, const report::TextItem& item) {
    std::vector<report::TextItem> line;
    for (const report::TextItem& other : texts(page)) {
        if (std::abs(other.rect.center().y() - item.rect.center().y()) < 1.0 &&
            !other.text.isEmpty()) {
            line.push_back(other);
        }
    }
    std::sort(line.begin(), line.end(),
              [](const auto& a, const auto& b) { return a.rect.right() < b.rect.right(); });
    QStringList result;
    for (const report::TextItem& other : line) {
        result << other.text;
    }
    return result;
}

// ASSERT_TRUE returns from this void function on failure, so later balances stay unset and the
// group totals are not recomputed. Otherwise the totals are recomputed once, after all balances
// are posted.
void setBalances(TDataModule1& data, const std::vector<Balance>& balances) {
    for (const Balance& balance : balances) {
        ASSERT_TRUE(data.rekeningtabel.findKey(balance.account)) << balance.account;
        data.rekeningtabel.edit();
        data.rekeningtabel.setFloat(QStringLiteral("saldo"), balance.saldo);
        data.rekeningtabel.post();
    }
    declar::computeAllGroupTotals(data);
}

void setAlwaysShow(TDataModule1& data, int account, bool on) {
    // An unknown account ends this function through the failed assertion, before any edit is made.
    ASSERT_TRUE(data.rekeningtabel.findKey(account)) << account;
    data.rekeningtabel.edit();
    data.rekeningtabel.setBoolean(QStringLiteral("Altijdtonen"), on);
    data.rekeningtabel.post();
}

// The rich-text items of a page are converted from HTML to plain text and joined without a
// separator. A page without any gives an empty string, which keeps one entry per page.
QStringList richTextsOf(const std::vector<report::Page>& pages) {
    QStringList texts;
    for (const report::Page& page : pages) {
        QString text;
        for (const auto& item : itemsOf<report::RichTextItem>(page)) {
            QTextDocument document;
            document.setHtml(item.html);
            text += document.toPlainText();
        }
        texts << text;
    }
    return texts;
}

} // namespace reporttest
