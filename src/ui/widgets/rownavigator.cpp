#include "ui/widgets/rownavigator.h"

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
        connect(button, &QToolButton::clicked, this, [this, move] { emit moveRequested(move); });
        buttons_[size_t(move)] = button;
        row->addWidget(button);
    }
}

void RowNavigator::showPosition(int row, int rows) {
    const bool hasRow = row > 0 && rows > 0;
    const bool canGoBack = hasRow && row > 1;
    const bool canGoOn = hasRow && row < rows;
    button(Move::First)->setEnabled(canGoBack);
    button(Move::Prior)->setEnabled(canGoBack);
    button(Move::Next)->setEnabled(canGoOn);
    button(Move::Last)->setEnabled(canGoOn);
}

void RowNavigator::setAutoRepeat(bool repeat) {
    button(Move::Prior)->setAutoRepeat(repeat);
    button(Move::Next)->setAutoRepeat(repeat);
}
