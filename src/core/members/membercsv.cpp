/*
 * Imports members from a CSV file into the member table in two passes. The bytes are decoded as
 * UTF-8 and split into records by a hand-written parser, and the first record names the columns,
 * which columnsOf maps to table fields. Every later record is checked before anything is written.
 * Only then are all records appended under one AtomicWrite, so a refused line writes nothing.
 */
#include "core/members/membercsv.h"

#include "core/data/atomicwrite.h"
#include "core/data/dataerror.h"
#include "core/data/dbftable.h"
#include "core/data/tableschemas.h"
#include "core/members/memberfields.h"

#include <QStringDecoder>
#include <algorithm>

namespace membercsv {

namespace {

DataError refusedAt(int line, const QString& why) {
    return DataError(QStringLiteral("Regel %1: %2 Er is niets ingelezen.").arg(line).arg(why));
}

// Reads CSV records character by character, counting lines.
class Parser {
public:
    // Keeps a reference, not a copy: the text must outlive the parser, as it does in parse.
    explicit Parser(const QString& text)
        : text_(text) {}

    std::vector<Record> records() {
        std::vector<Record> result;
        // Blank lines between records are skipped but still counted, so reported line numbers
        // match the file.
        while (position_ < text_.size()) {
            if (atLineEnd()) {
                skipLineEnd();
                continue;
            }
            result.push_back(record());
        }
        return result;
    }

private:
    Record record() {
        Record record{line_, {}};
        while (true) {
            record.fields << field(record.line);
            // A comma at the very end still yields a last, empty field, so "a," gives two fields.
            if (position_ >= text_.size()) {
                return record;
            }
            if (atLineEnd()) {
                skipLineEnd();
                return record;
            }
            ++position_; // the comma
        }
    }

    QString field(int recordLine) {
        if (position_ < text_.size() && text_[position_] == QLatin1Char('"')) {
            return quoted(recordLine);
        }
        QString value;
        while (position_ < text_.size() && text_[position_] != QLatin1Char(',') && !atLineEnd()) {
            if (text_[position_] == QLatin1Char('"')) {
                throw refusedAt(line_, QStringLiteral("een aanhalingsteken midden in een veld "
                                                      "zonder aanhalingstekens."));
            }
            value += text_[position_++];
        }
        return value;
    }

    // Starts on the opening quote. A doubled quote inside gives one quote, and line breaks stay in
    // the value.
    QString quoted(int recordLine) {
        ++position_;
        QString value;
        while (true) {
            if (position_ >= text_.size()) {
                throw refusedAt(recordLine, QStringLiteral("een veld tussen aanhalingstekens "
                                                           "wordt niet afgesloten."));
            }
            const QChar c = text_[position_++];
            if (c == QLatin1Char('"')) {
                if (position_ < text_.size() && text_[position_] == QLatin1Char('"')) {
                    value += c;
                    ++position_;
                    continue;
                }
                break;
            }
            // Only a newline advances the count, so a CRLF inside a field counts once.
            if (c == QLatin1Char('\n')) {
                ++line_;
            }
            value += c;
        }
        // After the closing quote only a comma, a line end or the end of the text may follow, so
        // "ab"c is refused.
        if (position_ < text_.size() && text_[position_] != QLatin1Char(',') && !atLineEnd()) {
            throw refusedAt(line_, QStringLiteral("na het afsluitende aanhalingsteken volgt "
                                                  "geen komma."));
        }
        return value;
    }

    // Reads text_[position_] unchecked, so every caller tests position_ < text_.size() first.
    bool atLineEnd() const {
        const QChar c = text_[position_];
        return c == QLatin1Char('\n') || c == QLatin1Char('\r');
    }

    void skipLineEnd() {
        // CRLF is skipped as one line break; a lone CR or LF also counts as one.
        if (text_[position_] == QLatin1Char('\r') && position_ + 1 < text_.size() &&
            text_[position_ + 1] == QLatin1Char('\n')) {
            ++position_;
        }
        ++position_;
        ++line_;
    }

    const QString& text_;
    qsizetype position_ = 0;
    int line_ = 1;
};

QString decodeUtf8(const QByteArray& file) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(file);
    // Any invalid byte sequence refuses the whole file before parsing starts.
    if (decoder.hasError()) {
        throw DataError(QStringLiteral("Het bestand is geen UTF-8-tekst. Er is niets ingelezen."));
    }
    return text;
}

// A column of the file: the member field it fills, by number and by its full name.
struct Column {
    int number;
    QString name;
    // True for a logical field, whose cells must be T or F and are stored with setBoolean.
    bool flag;
};

// Maps a field index back to its name in columns(). When no schema name sits at that index in this
// table, the header's own trimmed text is kept.
QString fullName(const DbfTable& members, int number, const QString& given) {
    for (const QString& name : columns()) {
        if (members.fieldIndex(name) == number) {
            return name;
        }
    }
    return given;
}

std::vector<Column> columnsOf(const DbfTable& members, const Record& header) {
    std::vector<Column> result;
    for (const QString& given : header.fields) {
        const int number = members.fieldIndex(given.trimmed());
        // A header text that is no field refuses the file, and the message lists every valid name.
        if (number < 0) {
            throw refusedAt(header.line, QStringLiteral("de kolom '%1' is geen veld van de "
                                                        "ledentabel; de eerste regel noemt de "
                                                        "velden: %2.")
                                             .arg(given, columns().join(QLatin1Char(','))));
        }
        // Two headers that resolve to the same field are refused, so no field is written twice in
        // one record.
        const bool taken = std::any_of(result.begin(), result.end(),
                                       [number](const Column& c) { return c.number == number; });
        if (taken) {
            throw refusedAt(header.line,
                            QStringLiteral("de kolom '%1' staat er twee keer in.").arg(given));
        }
        const bool flag = members.fields()[size_t(number)].def.type == dbf::FieldType::Logical;
        result.push_back({number, fullName(members, number, given.trimmed()), flag});
    }
    return result;
}

// Refuses a record that the member table cannot take whole.
void checkRecord(const DbfTable& members, const std::vector<Column>& columns,
                 const Record& record) {
    // Every record needs exactly one value per header column.
    if (record.fields.size() != qsizetype(columns.size())) {
        throw refusedAt(record.line, QStringLiteral("%1 velden, de kopregel noemt er %2.")
                                         .arg(record.fields.size())
                                         .arg(columns.size()));
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString& value = record.fields[qsizetype(i)];
        if (columns[i].flag) {
            // Flags are matched exactly, with no trimming or case folding, so "t" or " T" is
            // refused.
            if (value != QLatin1String("T") && value != QLatin1String("F")) {
                throw refusedAt(record.line, QStringLiteral("in veld %1 staat '%2'; een "
                                                            "maandvlag is T of F.")
                                                 .arg(columns[i].name, value));
            }
        } else if (const QString why = memberfields::refusal(members, columns[i].name, value);
                   !why.isEmpty()) {
            // Text cells go untrimmed through memberfields::refusal, which checks their characters
            // and the field width.
            throw refusedAt(record.line, why);
        }
    }
}

void appendRecord(DbfTable& members, const std::vector<Column>& columns, const Record& record) {
    // Fields without a column in the file are left as append leaves them.
    members.append();
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString& value = record.fields[qsizetype(i)];
        if (columns[i].flag) {
            members.setBoolean(columns[i].name, value == QLatin1String("T"));
        } else {
            members.setString(columns[i].name, value);
        }
    }
    members.post();
}

} // namespace

// Built once, on first use, from the member schema rather than from an open table.
const QStringList& columns() {
    static const QStringList names = [] {
        QStringList list;
        for (const dbf::FieldDef& field : schemas::leden().fields) {
            list << field.name;
        }
        return list;
    }();
    return names;
}

// Writes the same T or F that checkRecord accepts, so an exported flag reads back.
QString flagText(bool paid) {
    return paid ? QStringLiteral("T") : QStringLiteral("F");
}

std::vector<Record> parse(const QString& text) {
    return Parser(text).records();
}

int appendMembers(DbfTable& members, const QByteArray& file) {
    const std::vector<Record> records = parse(decodeUtf8(file));
    // A file of only blank lines has no header and is refused. A header alone appends nothing and
    // returns 0.
    if (records.empty()) {
        throw DataError(QStringLiteral("Het bestand is leeg; de eerste regel moet de veldnamen "
                                       "noemen. Er is niets ingelezen."));
    }
    const std::vector<Column> fileColumns = columnsOf(members, records.front());
    // All lines are checked before the first append, so a refusal on the last line still adds no
    // member.
    for (auto record = records.begin() + 1; record != records.end(); ++record) {
        checkRecord(members, fileColumns, *record);
    }
    AtomicWrite write({&members});
    try {
        for (auto record = records.begin() + 1; record != records.end(); ++record) {
            appendRecord(members, fileColumns, *record);
        }
    } catch (...) {
        if (members.state() != DbfTable::State::Browse) {
            members.cancel();
        }
        throw;
    }
    write.commit();
    // Counts the records after the header, so a header and three members returns 3.
    return int(records.size()) - 1;
}

} // namespace membercsv
