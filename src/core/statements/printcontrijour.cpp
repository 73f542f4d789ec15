/*
 * Turns the journal table into printable lines and lays them out as an amount list with a total.
 * journalLines reads each visible row by index and turns both account numbers into account names
 * through the accounts table. TQuickReport04::pages passes those lines, with settings dated today,
 * to layOutJournal. That function sets the title, columns and summary text and leaves the paging
 * to report::layOutAmountList.
 */
#include "core/statements/printcontrijour.h"

#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/report/letterhead.h"

std::vector<report::ListRow> journalLines(const DbfTable& journal, const DbfTable& accounts) {
    // The numeric fields are looked up by index once, before the loop; date and description are
    // read by field name on each row.
    const int jrNr = journal.fieldIndex(field::kJrNr);
    const int from = journal.fieldIndex(field::kVanrekening);
    const int to = journal.fieldIndex(field::kNaarrekening);
    const int amount = journal.fieldIndex(field::kBedrag);
    std::vector<report::ListRow> lines;
    const int count = journal.recordCount();
    lines.reserve(size_t(count));
    for (int row = 1; row <= count; ++row) {
        const RecordView view = journal.rowView(row);
        // The booking number is stored as a float and rounded for printing, so 12.0 prints as
        // "12". Both account numbers are shown as the kNaam of the matching account. The amount
        // stays a number, apart from the text cells, so the list can total it.
        lines.push_back(
            {{QString::number(qRound64(view.floatAt(jrNr))),
              report::printedDate(view.asDate(field::kDatum)), view.asString(field::kOmschrijving),
              accounts.lookup(view.floatAt(from), field::kNaam),
              accounts.lookup(view.floatAt(to), field::kNaam)},
             view.floatAt(amount)});
    }
    return lines;
}

TQuickReport04::TQuickReport04(TDataModule1& data, const AppState& state)
    : data_(data)
    , state_(state) {
}

std::vector<report::Page> TQuickReport04::pages() const {
    return layOutJournal(journalLines(data_.journaaltabel, data_.rekeningtabel),
                         report::reportSettings(state_, QDate::currentDate()));
}

std::vector<report::Page> layOutJournal(std::vector<report::ListRow> rows,
                                        const report::ReportSettings& settings) {
    report::AmountList list;
    list.titleWords = QStringLiteral("Overzicht journaal van ");
    // The footer repeats the title words.
    list.footerWords = list.titleWords;
    list.columns = {
        {QStringLiteral("Bkst"), 0, 12, Qt::AlignRight},
        {QStringLiteral("Datum"), 14, 19, Qt::AlignRight},
        {QStringLiteral("Omschrijving"), 36, 62},
        {QStringLiteral("Van rekening"), 100, 33},
        {QStringLiteral("Naar rekening"), 135, 31},
        {QStringLiteral("Bedrag"), 166, 24, Qt::AlignRight},
    };
    // Shown under the total of the amounts of the rows passed in.
    list.summaryWords = QStringLiteral("Totaaltelling van de getoonde mutaties");
    list.rows = std::move(rows);
    return report::layOutAmountList(list, settings);
}
