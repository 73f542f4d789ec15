/*
 * Builds four tool buttons that emit moveRequested with their Move, kept in buttons_ at the Move's
 * value so button(move) finds them. showPosition enables them for a position, and moveTable turns
 * a Move into the matching table call.
 */
#include "ui/widgets/rownavigator.h"

#include "core/data/dbftable.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

RowNavigator::RowNavigator(QWidget* parent)
    : QWidget(parent) {
    struct Look {
        Move move;
        const char* name;
        QStyle::StandardPixmap picture;
        QString tip;
    };
    // The order matches the enum and the order of hints in setHints.
    const std::array<Look, 4> looks = {{
        {Move::First, "First", QStyle::SP_MediaSkipBackward, QStringLiteral("Eerste regel")},
        {Move::Prior, "Prior", QStyle::SP_MediaSeekBackward, QStringLiteral("Vorige regel")},
        {Move::Next, "Next", QStyle::SP_MediaSeekForward, QStringLiteral("Volgende regel")},
        {Move::Last, "Last", QStyle::SP_MediaSkipForward, QStringLiteral("Laatste regel")},
    }};
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (const Look& look : looks) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(look.name));
        button->setIcon(style()->standardIcon(look.picture));
        button->setToolTip(look.tip);
        button->setMinimumSize(40, 30);
        const Move move = look.move;
        // move is copied into the slot so each button keeps its own Move.
        connect(button, &QToolButton::clicked, this, [this, move] { emit moveRequested(move); });
        buttons_[size_t(move)] = button;
        row->addWidget(button);
    }
}

void RowNavigator::showPosition(int row, int rows) {
    // For row 1 of 5 only next and last are enabled; for row 5 of 5 only first and previous; for
    // row 0 none.
    const bool hasRow = row > 0 && rows > 0;
    const bool canGoBack = hasRow && row > 1;
    const bool canGoOn = hasRow && row < rows;
    button(Move::First)->setEnabled(canGoBack);
    button(Move::Prior)->setEnabled(canGoBack);
    button(Move::Next)->setEnabled(canGoOn);
    button(Move::Last)->setEnabled(canGoOn);
}

void RowNavigator::setAutoRepeat(bool repeat) {
    // Only previous and next repeat; the timings are set even when repeat is switched off.
    for (Move move : {Move::Prior, Move::Next}) {
        button(move)->setAutoRepeat(repeat);
        button(move)->setAutoRepeatDelay(400);
        button(move)->setAutoRepeatInterval(100);
    }
}

void RowNavigator::setHints(const QStringList& hints) {
    // Fewer hints leave the remaining tooltips as they were; extra hints are ignored.
    for (size_t i = 0; i < buttons_.size() && qsizetype(i) < hints.size(); ++i) {
        buttons_[i]->setToolTip(hints[qsizetype(i)]);
    }
}

void moveTable(DbfTable& table, RowNavigator::Move move) {
    switch (move) {
    case RowNavigator::Move::First:
        table.first();
        break;
    case RowNavigator::Move::Prior:
        table.prior();
        break;
    case RowNavigator::Move::Next:
        table.next();
        break;
    case RowNavigator::Move::Last:
        table.last();
        break;
    }
}
