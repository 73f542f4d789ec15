/*
 * Provides the import-bank command. It reads CAMT.053 statements from one or more files and plans
 * bookings for their entries against the administration. It then books the proposals that are sure
 * and lists every proposal, followed by a summary and the balance checks. With --dry-run the
 * administration is opened for reading and no proposal is accepted, so the listing shows only what
 * would be proposed.
 */
#include "core/bank/bankimport.h"
#include "core/bank/camtreader.h"
#include "core/cli/arguments.h"
#include "core/data/dataerror.h"

namespace commands {

namespace {

QString monthsText(const bank::Proposal& proposal) {
    const QString months = bank::monthsText(proposal.months);
    // An empty month list adds nothing; otherwise the months follow in brackets after a space.
    return months.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(months);
}

QString statusText(const bank::Proposal& proposal) {
    // A booked proposal is reported as booked, whatever its kind.
    if (proposal.booked) {
        return QStringLiteral("geboekt");
    }
    return proposal.kind == bank::ProposalKind::Unassigned ? QStringLiteral("niet geboekt")
                                                           : QStringLiteral("voorstel");
}

void printProposal(const bank::Proposal& proposal, const NumberFormat& format, QTextStream& out) {
    // Amounts are held in signed cents: -1250 becomes -12.5 before the number format shows it. In
    // the listing below, account 0 prints as a dash.
    const double amount = double(proposal.entry.signedCents()) / 100.0;
    out << QStringLiteral("%1  %2  %3  %4  %5  %6%7  (%8)\n")
               .arg(proposal.entry.bookingDate.toString(u"dd-MM-yyyy"),
                    format.amount(amount).rightJustified(12),
                    proposal.entry.counterpartyName.isEmpty() ? QStringLiteral("-")
                                                              : proposal.entry.counterpartyName,
                    bank::kindText(proposal.kind),
                    proposal.account ? QString::number(proposal.account) : QStringLiteral("-"),
                    proposal.description, monthsText(proposal), statusText(proposal));
}

int importBank(const Arguments& arguments, QTextStream& out) {
    if (arguments.positional.size() < 2) {
        throw UsageError{QStringLiteral("Geef de map van de administratie en een of meer "
                                        "bankafschriften (CAMT.053, .xml).")};
    }
    const QString directory = arguments.positional[0];
    std::vector<bank::Statement> statements;
    // Statements from all files are gathered in argument order, all before the administration is
    // opened.
    for (const QString& file : arguments.positional.mid(1)) {
        std::vector<bank::Statement> read = bank::readStatements(file);
        statements.insert(statements.end(), read.begin(), read.end());
    }
    const bool dryRun = arguments.flags.contains(QStringLiteral("--dry-run"));
    TDataModule1 data;
    openAdministration(data, directory, dryRun ? Access::Read : Access::Write);
    // An empty year is passed, because only the number format of the settings is used here.
    const NumberFormat format = printState(directory, QString()).numberFormat;
    bank::ImportPlan plan =
        bank::plan(data, statements, bank::loadBankIbans(directory), QDate::currentDate());
    for (bank::Proposal& proposal : plan.proposals) {
        // Only sure proposals are accepted, and none at all in a dry run.
        proposal.accepted = !dryRun && proposal.sure();
    }
    const bank::BookingResult result = bank::bookAccepted(data, plan.proposals, plan.balances);
    // The listing comes after the booking step, so each status shows what that step left.
    for (const bank::Proposal& proposal : plan.proposals) {
        printProposal(proposal, format, out);
    }
    out << QStringLiteral("%1 geboekt, %2 niet geboekt, %3 al eerder geboekt en overgeslagen.\n")
               .arg(result.booked)
               .arg(qsizetype(plan.proposals.size()) - result.booked)
               .arg(plan.alreadyBooked);
    for (const bank::BalanceCheck& check : result.balances) {
        out << bank::balanceText(check, format) << '\n';
    }
    // A booking error is raised only after the listing and balance lines are written, so the
    // output still holds them; run turns it into exit status 1.
    if (!result.error.isEmpty()) {
        throw DataError(result.error);
    }
    return 0;
}

} // namespace

void addBankCommand(CommandTable& table) {
    // No value options and a single flag, --dry-run.
    table[QStringLiteral("import-bank")] = {
        importBank,
        {},
        {QStringLiteral("--dry-run")},
        QStringLiteral("import-bank MAP AFSCHRIFT.xml [AFSCHRIFT.xml ...] [--dry-run]")};
}

} // namespace commands
