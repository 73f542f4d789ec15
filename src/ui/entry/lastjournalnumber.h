#pragma once

#include <QWidget>

class DbfTable;
class QLabel;

// "LAATSTE BOEKSTUKNR." with a framed figure: the number of the last journal row, so that the
// user can write it on the voucher. The figure reads "000000" until it is first shown.
class LastJournalNumber : public QWidget {
    Q_OBJECT
public:
    explicit LastJournalNumber(QWidget* parent = nullptr);

    QLabel* figure() const { return figure_; }
    // Shows JrNr of the journal's last row, 0 for an empty journal.
    void refresh(const DbfTable& journal);

private:
    QLabel* figure_;
};
