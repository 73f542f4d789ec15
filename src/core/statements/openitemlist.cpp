/*
 * Prints the open items still to be received or paid. TQuickReport06 and TQuickReport07 only bind
 * OpenItemList to their table and title. pages reads the table's rows afresh through openItemLines
 * and passes them to layOutOpenItems. That function sets the date, description and amount columns
 * and the total line, then hands them to the shared amount-list layout.
 */
#include "core/statements/openitemlist.h"

#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/report/letterhead.h"

// The amount field's number is looked up once. Rows are then read by position, 1 to recordCount,
// through rowView. An empty table gives no lines.
std::vector<report::ListRow> openItemLines(const DbfTable& items) {
    const int amount = items.fieldIndex(field::kBedrag);
    std::vector<report::ListRow> lines;
    const int count = items.recordCount();
    lines.reserve(size_t(count));
    for (int row = 1; row <= count; ++row) {
        const RecordView view = items.rowView(row);
        lines.push_back(
            {{report::printedDate(view.asDate(field::kDatum)), view.asString(field::kOmschrijving)},
             view.floatAt(amount)});
    }
    return lines;
}

OpenItemList::OpenItemList(DbfTable& items, QString titleWords, const AppState& state)
    : items_(items)
    , titleWords_(std::move(titleWords))
    , state_(state) {
}

std::vector<report::Page> OpenItemList::pages() const {
    // The settings are taken anew with today's date on every call, so a later print shows the
    // current date.
    return layOutOpenItems(openItemLines(items_), titleWords_,
                           report::reportSettings(state_, QDate::currentDate()));
}

TQuickReport06::TQuickReport06(TDataModule1& data, const AppState& state)
    : OpenItemList(data.ontvangentabel, QStringLiteral("Overzicht nog te ontvangen posten van : "),
                   state) {
}

TQuickReport07::TQuickReport07(TDataModule1& data, const AppState& state)
    : OpenItemList(data.betalentabel, QStringLiteral("Overzicht nog te betalen posten van : "),
                   state) {
}

std::vector<report::Page> layOutOpenItems(std::vector<report::ListRow> rows,
                                          const QString& titleWords,
                                          const report::ReportSettings& settings) {
    report::AmountList list;
    list.titleWords = titleWords;
    list.footerWords = QStringLiteral("Overzicht openstaande posten ");
    list.columns = {
        {QStringLiteral("Datum"), 0, 22},
        {QStringLiteral("Omschrijving"), 26, 110},
        {QStringLiteral("Bedrag"), 150, 40, Qt::AlignRight},
    };
    list.summaryWords = QStringLiteral("Totaaltelling van de getoonde posten");
    list.rows = std::move(rows);
    return report::layOutAmountList(list, settings);
}
