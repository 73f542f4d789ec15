#pragma once

#include "core/report/reportitems.h"

#include <QString>
#include <optional>
#include <vector>

class TDataModule1;

// Helpers for tests that read laid-out report pages.
namespace reporttest {

// Measuring text needs the font database: creates the (offscreen) GUI application once.
void ensureGuiApplication();

// The text of a PDF as an independent reader (pdftotext) extracts it, runs of blanks collapsed.
QString pdfWords(const QString& file);

std::vector<report::TextItem> texts(const report::Page& page);
QStringList textsOf(const report::Page& page);

// The text items with exactly this text.
std::vector<report::TextItem> find(const report::Page& page, const QString& text);
// The single text item with this text; fails the test when there is none or more than one.
report::TextItem only(const report::Page& page, const QString& text);

// The texts standing on the same line as the item (their vertical centres within 1 mm), left to
// right.
QStringList lineOf(const report::Page& page, const report::TextItem& item);

template <typename T> std::vector<T> itemsOf(const report::Page& page) {
    std::vector<T> found;
    for (const report::Item& item : page.items) {
        if (const T* typed = std::get_if<T>(&item)) {
            found.push_back(*typed);
        }
    }
    return found;
}

// The plain text of the rich text on each page (letters), one entry per page.
QStringList richTextsOf(const std::vector<report::Page>& pages);

// Sets balances (and the always-show flag where given) of accounts of an open administration,
// then recomputes the group totals as the main screen does.
struct Balance {
    int account;
    double saldo;
};
void setBalances(TDataModule1& data, const std::vector<Balance>& balances);
void setAlwaysShow(TDataModule1& data, int account, bool on);

} // namespace reporttest
