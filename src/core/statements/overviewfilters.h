#pragma once

#include "core/data/recordfilter.h"

#include <QString>
#include <optional>
#include <vector>

// The filter boxes of the overview screens, shared with the headless prints so that a filter
// given on the command line selects the rows the screen's box would.
struct FilterBox {
    QString fieldName;
    QString label;  // the field name when empty
    int width = 15; // characters
    std::optional<RecordFilter::CompareType> compare = std::nullopt;

    QString shownLabel() const { return label.isEmpty() ? fieldName : label; }
};

namespace overviewfilters {

// "Boekstuk", Datum, Omschrijving, Vanrekening, Naarrekening of the journal overview.
const std::vector<FilterBox>& journal();
// Datum, Omschrijving, Bedrag of the two open-item overviews.
const std::vector<FilterBox>& openItems();
// Omschrijving of an account statement.
const std::vector<FilterBox>& statement();
// The 18 boxes of the member screen: name and address, birth date, kind of member, fee, the
// three remarks ("Opmerk1".."Opmerk3") and the seven characteristics ("Kenmerk1".."Kenmerk7").
const std::vector<FilterBox>& members();
// The 17 boxes of the "Mailing" screen: name and address, e-mail, bank account, fee, kind of
// member, the three remarks and the first four characteristics; every comparison ignores case.
const std::vector<FilterBox>& mailing();
// Voornaam, Naam, Straat, SoortLid of the contributions screen.
const std::vector<FilterBox>& contributions();

// The condition "FIELD=TEXT" as the box of that field (named by field or by label, in any case)
// compares it; nothing when no box has that name or the text has no "=".
std::optional<RecordFilter::Condition> condition(const std::vector<FilterBox>& boxes,
                                                 const QString& fieldIsText);

} // namespace overviewfilters
