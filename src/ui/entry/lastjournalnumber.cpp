/*
 * Shows a bold heading and a framed label in one row. The label changes only when refresh() is
 * called, which asks ledgerquery::lastJournalNumber for the journal's last number.
 */
#include "ui/entry/lastjournalnumber.h"

#include "core/ledger/ledgerqueries.h"

#include <QHBoxLayout>
#include <QLabel>

LastJournalNumber::LastJournalNumber(QWidget* parent)
    : QWidget(parent)
    , figure_(new QLabel(QStringLiteral("000000"), this)) {
    auto* heading = new QLabel(QStringLiteral("LAATSTE BOEKSTUKNR."), this);
    heading->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    figure_->setObjectName(QStringLiteral("LaatsteBoekstuk"));
    figure_->setFrameShape(QFrame::Box);
    figure_->setMinimumWidth(80);
    figure_->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(heading);
    row->addWidget(figure_);
    // The stretch keeps the heading and the figure together at the left edge.
    row->addStretch(1);
}

void LastJournalNumber::refresh(const DbfTable& journal) {
    // QString::number adds no padding, so after the first refresh a value of 42 reads "42", not
    // "000042".
    figure_->setText(QString::number(ledgerquery::lastJournalNumber(journal)));
}
