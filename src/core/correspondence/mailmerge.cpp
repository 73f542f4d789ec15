/*
 * Merges member data into letter texts. codes() fixes the list of codes and the member field
 * behind each, and values() reads one member's text per code in that same order. merge() finds any
 * code regardless of capitals, looks up its position in the list and replaces it with the value at
 * that position. plainText() turns a document into text whose lines end in CR LF.
 */
#include "core/correspondence/mailmerge.h"

#include "core/data/dbftable.h"
#include "core/data/fieldnames.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

namespace mailmerge {

const std::vector<Code>& codes() {
    using namespace field;
    // The position in this table is the index into Values, so reordering entries changes which
    // value every code receives; opmerk1–3 and kenmerk1–7 take km(1) through km(10) in turn.
    static const std::vector<Code> table = {
        {QStringLiteral("<naam>"), kNaam},
        {QStringLiteral("<voornaam>"), kVoornaam},
        {QStringLiteral("<straat>"), kStraat},
        {QStringLiteral("<pcode>"), kPcode},
        {QStringLiteral("<plaats>"), kPlaats},
        {QStringLiteral("<email>"), kEmail},
        {QStringLiteral("<gebdat>"), kGebDatum},
        {QStringLiteral("<opmerk1>"), km(1)},
        {QStringLiteral("<opmerk2>"), km(2)},
        {QStringLiteral("<opmerk3>"), km(3)},
        {QStringLiteral("<kenmerk1>"), km(4)},
        {QStringLiteral("<kenmerk2>"), km(5)},
        {QStringLiteral("<kenmerk3>"), km(6)},
        {QStringLiteral("<kenmerk4>"), km(7)},
        {QStringLiteral("<kenmerk5>"), km(8)},
        {QStringLiteral("<kenmerk6>"), km(9)},
        {QStringLiteral("<kenmerk7>"), km(10)},
        {QStringLiteral("<soortlid>"), kSoortLid},
        {QStringLiteral("<telefoon1>"), kTelefoon1},
        {QStringLiteral("<telefoon2>"), kTelefoon2},
        {QStringLiteral("<contributie>"), kContributie},
        {QStringLiteral("<bank>"), kBankGiro},
    };
    return table;
}

namespace {

template <typename Row> Values valuesOf(const Row& row) {
    Values result;
    result.reserve(codes().size());
    for (const Code& code : codes()) {
        result.push_back(row.asString(code.fieldName));
    }
    return result;
}

// Any one of the codes, whatever its capitals; the captured text names which.
const QRegularExpression& anyCode() {
    // Built once from the escaped codes joined as alternatives, so characters such as '<' and '>'
    // match literally.
    static const QRegularExpression pattern = [] {
        QStringList alternatives;
        for (const Code& code : codes()) {
            alternatives << QRegularExpression::escape(code.code);
        }
        return QRegularExpression(alternatives.join(QLatin1Char('|')),
                                  QRegularExpression::CaseInsensitiveOption);
    }();
    return pattern;
}

// Linear case-insensitive search: '<NAAM>' found in a text gives 0, the index of '<naam>'; -1 only
// when the text matches no code.
int codeNumber(const QString& found) {
    const auto& table = codes();
    for (size_t i = 0; i < table.size(); ++i) {
        if (found.compare(table[i].code, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return -1;
}

} // namespace

Values values(const DbfTable& members) {
    return valuesOf(members);
}

Values values(const RecordView& member) {
    return valuesOf(member);
}

int merge(QTextDocument& document, const Values& values) {
    int replaced = 0;
    QTextCursor found = document.find(anyCode(), 0);
    while (!found.isNull()) {
        const int number = codeNumber(found.selectedText());
        // A code whose index lies beyond a shorter Values vector is replaced by an empty string
        // rather than left in place.
        const QString value =
            number >= 0 && size_t(number) < values.size() ? values[size_t(number)] : QString();
        // The format of the code's last character, which the inserted value takes over.
        const QTextCharFormat format = found.charFormat();
        found.insertText(value, format);
        ++replaced;
        // The search goes on after the value, so the value itself is never read as a code.
        found = document.find(anyCode(), found.position());
    }
    return replaced;
}

QString plainText(const QTextDocument& document) {
    QString text = document.toPlainText();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // Both Qt separators are first mapped to '\n', so each line break becomes a single CR LF; for
    // example "a", paragraph separator, "b" becomes "a\r\nb".
    return text.split(QLatin1Char('\n')).join(QStringLiteral("\r\n"));
}

} // namespace mailmerge
