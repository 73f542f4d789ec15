// Feeds arbitrary bytes to the bank statement reader. A DataError is the expected answer to a bad
// file; any other exception, a crash or a sanitizer report is a finding, and so is a statement
// that was accepted although it breaks what the reader promises.
#include "core/bank/camtreader.h"
#include "core/data/dataerror.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "camt_fuzzer: %s\n", what);
        std::abort();
    }
}

void checkStatement(const bank::Statement& statement) {
    check(!statement.iban.isEmpty(), "a statement without IBAN was accepted");
    check(statement.iban == statement.iban.toUpper().simplified().remove(QLatin1Char(' ')),
          "an IBAN kept blanks or small letters");
    check(statement.currency == QStringLiteral("EUR"), "a statement not in euro was accepted");
    qint64 sum = statement.openingCents;
    for (const bank::Entry& entry : statement.entries) {
        check(entry.cents >= 0, "an entry has a negative amount");
        check(entry.bookingDate.isValid(), "an entry without booking date was accepted");
        sum += entry.signedCents();
    }
    check(sum == statement.closingCents, "balances that do not add up were accepted");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<bank::Statement> statements;
    try {
        statements = bank::parseStatements(input, QStringLiteral("afschrift.xml"));
    } catch (const DataError& error) {
        check(error.message().startsWith(QStringLiteral("afschrift.xml")),
              "a refusal does not name the file");
        return 0;
    }
    check(!statements.empty(), "a document without statements was accepted");
    for (const bank::Statement& statement : statements) {
        checkStatement(statement);
    }
    return 0;
}
