/*
 * Table model over bank proposals, one row each, with the texts made per column in displayText.
 * setProposals replaces the proposals as a whole and resets the model. chooseAccount,
 * setDescription and ticking the Book column each change a single proposal and repaint its row.
 * Account names are looked up in the accounts table each time a text is asked for.
 */
#include "ui/bank/proposalmodel.h"

#include "core/bank/textmatch.h"
#include "core/ledger/ledgerqueries.h"

namespace {

constexpr int kDescriptionLength = 40;

const QStringList kHeadings = {QStringLiteral("Boeken"),       QStringLiteral("Datum"),
                               QStringLiteral("Bedrag"),       QStringLiteral("Tegenpartij"),
                               QStringLiteral("Voorstel"),     QStringLiteral("Rekening"),
                               QStringLiteral("Omschrijving"), QStringLiteral("Maanden")};
} // namespace

ProposalModel::ProposalModel(const DbfTable& accounts, QObject* parent)
    : QAbstractTableModel(parent)
    , accounts_(accounts) {
}

void ProposalModel::setProposals(std::vector<bank::Proposal> proposals,
                                 const NumberFormat& format) {
    beginResetModel();
    proposals_ = std::move(proposals);
    format_ = format;
    endResetModel();
}

// row must be a valid row; it indexes the vector unchecked.
void ProposalModel::chooseAccount(int row, int account) {
    bank::choose(proposals_[std::size_t(row)], account);
    rowChanged(row);
}

void ProposalModel::setDescription(int row, const QString& description) {
    // The description is stored as textmatch::storable makes it, given the 40-character limit.
    proposals_[std::size_t(row)].description = textmatch::storable(description, kDescriptionLength);
    rowChanged(row);
}

void ProposalModel::refreshAll() {
    if (!proposals_.empty()) {
        // An empty list emits nothing, since rowCount() - 1 would be -1.
        emit dataChanged(index(0, 0), index(rowCount() - 1, Count - 1));
    }
}

void ProposalModel::rowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, Count - 1));
}

QString ProposalModel::accountText(int account) const {
    if (account == 0) {
        return QStringLiteral("(kies een rekening)");
    }
    // Gives the number and trimmed name, e.g. account 1100 named " Bank " gives "1100 Bank", or
    // the number alone when the accounts table has no such account.
    const auto figures = ledgerquery::account(accounts_, account);
    return figures ? QStringLiteral("%1 %2").arg(account).arg(figures->name.trimmed())
                   : QString::number(account);
}

int ProposalModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(proposals_.size());
}

int ProposalModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count;
}

QString ProposalModel::displayText(const bank::Proposal& proposal, int column) const {
    switch (column) {
    case Book:
        return proposal.booked ? QStringLiteral("geboekt") : QString();
    case Date:
        return proposal.entry.bookingDate.toString(QStringLiteral("dd-MM-yyyy"));
    case Amount:
        // Amounts are signed cents shown in units: -1250 cents becomes -12.5 before format_.amount
        // formats it.
        return format_.amount(double(proposal.entry.signedCents()) / 100.0);
    case Counterparty:
        return proposal.entry.counterpartyName;
    case Kind:
        return bank::kindText(proposal.kind);
    case Account:
        return accountText(proposal.account);
    case Description:
        return proposal.description;
    case Months:
        return bank::monthsText(proposal.months);
    default:
        return {};
    }
}

QVariant ProposalModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const bank::Proposal& proposal = proposals_[std::size_t(index.row())];
    if (role == Qt::DisplayRole) {
        return displayText(proposal, index.column());
    }
    // Booked lines get no check box; their Book cell shows "geboekt" instead.
    if (role == Qt::CheckStateRole && index.column() == Book && !proposal.booked) {
        return proposal.accepted ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::TextAlignmentRole && index.column() == Amount) {
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role == Qt::ToolTipRole) {
        // The tooltip shows the remittance text above the counterparty's IBAN.
        return QStringLiteral("%1\n%2").arg(proposal.entry.remittance,
                                            proposal.entry.counterpartyIban);
    }
    return {};
}

QVariant ProposalModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < kHeadings.size()) {
        return kHeadings[section];
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ProposalModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // index must be valid, as its row indexes the vector. A line can be ticked only while it is
    // unbooked and has an account chosen.
    const bank::Proposal& proposal = proposals_[std::size_t(index.row())];
    if (index.column() == Book && !proposal.booked && proposal.account != 0) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

bool ProposalModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Changes other than checking an enabled Book box are refused, so the rules in flags govern
    // setData too.
    if (role != Qt::CheckStateRole || index.column() != Book ||
        !(flags(index) & Qt::ItemIsUserCheckable)) {
        return false;
    }
    // Any value other than Qt::Checked unticks the line.
    proposals_[std::size_t(index.row())].accepted = value.toInt() == Qt::Checked;
    rowChanged(index.row());
    return true;
}
