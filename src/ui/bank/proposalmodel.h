#pragma once

#include "core/bank/bankimport.h"
#include "core/settings/numberformat.h"

#include <QAbstractTableModel>
#include <vector>

class DbfTable;

// The proposals of a bank statement import as grid rows: whether to book the line, the entry
// as the bank gave it, and the booking proposed. The user ticks lines in the first column.
class ProposalModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Book, Date, Amount, Counterparty, Kind, Account, Description, Months, Count };

    ProposalModel(const DbfTable& accounts, QObject* parent = nullptr);

    // Shows these proposals; the model keeps its own copy.
    void setProposals(std::vector<bank::Proposal> proposals, const NumberFormat& format);
    std::vector<bank::Proposal>& proposals() { return proposals_; }
    const bank::Proposal& proposal(int row) const { return proposals_[std::size_t(row)]; }

    // The user's corrections of one line.
    void chooseAccount(int row, int account);
    void setDescription(int row, const QString& description);
    // Shows the booked marks after a booking run.
    void refreshAll();

    // "701 Contributies": the account with its name as the books hold it.
    QString accountText(int account) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    QString displayText(const bank::Proposal& proposal, int column) const;
    void rowChanged(int row);

    const DbfTable& accounts_;
    std::vector<bank::Proposal> proposals_;
    NumberFormat format_;
};
