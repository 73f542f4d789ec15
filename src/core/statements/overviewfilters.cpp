/*
 * Holds the filter box lists of the overview screens and turns a "FIELD=TEXT" argument into a
 * filter condition. Each list is built on its first call and kept as a function-local static, so
 * the returned references stay valid for the whole run. condition looks the name up in one of
 * these lists and carries that box's comparison type into the condition.
 */
#include "core/statements/overviewfilters.h"

#include "core/data/fieldnames.h"

namespace overviewfilters {

using enum RecordFilter::CompareType;

const std::vector<FilterBox>& journal() {
    // Boxes given no width take 15 characters and no compare type. "Boekstuk" is the shown label
    // of the JrNr field, so either name selects it.
    static const std::vector<FilterBox> boxes = {
        {field::kJrNr, QStringLiteral("Boekstuk")},
        {field::kDatum, QString()},
        {field::kOmschrijving, QString(), 30, ctInternal},
        {field::kVanrekening, QString(), 15, ctInternal},
        {field::kNaarrekening, QString(), 15, ctInternal},
    };
    return boxes;
}

const std::vector<FilterBox>& openItems() {
    static const std::vector<FilterBox> boxes = {
        {field::kDatum, QString()},
        {field::kOmschrijving, QString(), 30, ctInternal},
        {field::kBedrag, QString()},
    };
    return boxes;
}

const std::vector<FilterBox>& statement() {
    static const std::vector<FilterBox> boxes = {
        {field::kOmschrijving, QString(), 33, ctInternal},
    };
    return boxes;
}

const std::vector<FilterBox>& members() {
    // Built once by a lambda because the remark and characteristic boxes are generated in loops.
    static const std::vector<FilterBox> boxes = [] {
        std::vector<FilterBox> list = {
            {field::kNaam, QString(), 20, ctInternal},
            {field::kVoornaam, QString(), 20, ctInternal},
            {field::kStraat, QString(), 20, ctInternal},
            {field::kPcode, QString(), 15, ctInitial},
            {field::kPlaats, QString(), 20, ctInternal},
            {field::kGebDatum, QString(), 15, ctInitial},
            {field::kSoortLid, QString(), 15, ctInternal},
            {field::kContributie, QString(), 15, ctInternal},
        };
        // Remarks map to km(1)..km(3) and are shown as Opmerk1..Opmerk3.
        for (int remark = 1; remark <= 3; ++remark) {
            list.push_back(
                {field::km(remark), QStringLiteral("Opmerk%1").arg(remark), 20, ctInternal});
        }
        // Characteristics follow the remarks: Kenmerk1 is km(4) and Kenmerk7 is km(10). That makes
        // 8 fixed + 3 + 7 = 18 boxes.
        for (int feature = 1; feature <= 7; ++feature) {
            list.push_back(
                {field::km(feature + 3), QStringLiteral("Kenmerk%1").arg(feature), 15, ctInternal});
        }
        return list;
    }();
    return boxes;
}

const std::vector<FilterBox>& mailing() {
    static const std::vector<FilterBox> boxes = [] {
        std::vector<FilterBox> list = {
            {field::kNaam, QString()},
            {field::kVoornaam, QString()},
            {field::kStraat, QString(), 25, ctInternal},
            {field::kPcode, QString(), 15, ctInitial},
            {field::kPlaats, QString()},
            {field::kEmail, QString(), 25, ctInternal},
            {field::kBankGiro, QString()},
            {field::kContributie, QString()},
            {field::kSoortLid, QString(), 15, ctInternal},
        };
        for (int remark = 1; remark <= 3; ++remark) {
            list.push_back(
                {field::km(remark), QStringLiteral("Opmerk%1").arg(remark), 25, ctInternal});
        }
        // Only Kenmerk1..Kenmerk4 are added here, mapping to km(4)..km(7).
        for (int feature = 1; feature <= 4; ++feature) {
            list.push_back(
                {field::km(feature + 3), QStringLiteral("Kenmerk%1").arg(feature), 25, ctInternal});
        }
        return list;
    }();
    return boxes;
}

const std::vector<FilterBox>& contributions() {
    static const std::vector<FilterBox> boxes = {
        {field::kVoornaam, QString(), 15, ctInternal},
        {field::kNaam, QString(), 20, ctInternal},
        {field::kStraat, QString(), 25, ctInternal},
        {field::kSoortLid, QString(), 15, ctInternal},
    };
    return boxes;
}

std::optional<RecordFilter::Condition> condition(const std::vector<FilterBox>& boxes,
                                                 const QString& fieldIsText) {
    // The first "=" splits the text. Everything after it, blanks and further "=" included, is the
    // value: "Naam=a=b" compares "a=b".
    const qsizetype equals = fieldIsText.indexOf(QLatin1Char('='));
    if (equals < 0) {
        return std::nullopt;
    }
    // Only the name is trimmed; the value keeps its blanks.
    const QString name = fieldIsText.left(equals).trimmed();
    // The first box whose field name or shown label matches, ignoring case, wins. With an empty
    // label the shown label is the field name, so both tests compare the same text.
    for (const FilterBox& box : boxes) {
        if (name.compare(box.fieldName, Qt::CaseInsensitive) == 0 ||
            name.compare(box.shownLabel(), Qt::CaseInsensitive) == 0) {
            // A box without a compare type gives a condition whose compare type is empty too.
            return RecordFilter::Condition{box.fieldName, fieldIsText.mid(equals + 1), box.compare};
        }
    }
    return std::nullopt;
}

} // namespace overviewfilters
