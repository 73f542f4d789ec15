/*
 * Builds the shared booking layout: a title, then a left column of instructions, entry fields, the
 * last journal number, the buttons and a hidden shortcut box, with the account panel taking the
 * right. "Doorboeken" re-checks the rule, runs book() through guarded() and updates the button.
 * prepareForShow() sets the Tab order and reads the title, format, balances and journal number
 * before the subclass hook runs.
 */
#include "ui/entry/entryscreen.h"

#include "core/data/databases.h"
#include "core/settings/appstate.h"
#include "ui/entry/entryfields.h"
#include "ui/entry/lastjournalnumber.h"
#include "ui/widgets/amountedit.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/verwerkt.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* boldLabel(const QString& text, QWidget* parent, int pointSize = 10) {
    auto* label = new QLabel(text, parent);
    label->setFont(QFont(QStringLiteral("Arial"), pointSize, QFont::Bold));
    return label;
}

} // namespace

EntryScreen::EntryScreen(TDataModule1& data, AppState& state, const QString& caption,
                         const QStringList& instructions, QWidget* parent)
    : FunctionScreen(caption, parent)
    , data_(data)
    , state_(state)
    , popup_(new TForm12(this)) {
    auto* outer = new QVBoxLayout(this);
    title_ = boldLabel(QStringLiteral("Zozidivivoza ze"), this, 14);
    title_->setObjectName(QStringLiteral("Titel"));
    outer->addWidget(title_);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto* left = new QVBoxLayout;
    body->addLayout(left);
    for (const QString& instruction : instructions) {
        left->addWidget(new QLabel(instruction, this));
    }
    left->addSpacing(8);
    buildEntryRow(left);
    buildButtons(left);
    left->addStretch(1);

    accountPanel_ = new QWidget(this);
    accountArea_ = new QHBoxLayout(accountPanel_);
    accountArea_->setContentsMargins(0, 0, 0, 0);
    // Stretch factor 1 gives the spare width to the account panel, which subclasses fill through
    // accountArea().
    body->addWidget(accountPanel_, 1);
}

void EntryScreen::buildEntryRow(QVBoxLayout* column) {
    auto* row = new QGridLayout;
    const EntryFields fields = EntryFields::addTo(*row, this);
    date_ = fields.date;
    description_ = fields.description;
    amount_ = fields.amount;
    column->addLayout(row);
}

void EntryScreen::buildButtons(QVBoxLayout* column) {
    lastJournalNumber_ = new LastJournalNumber(this);
    column->addSpacing(8);
    column->addWidget(lastJournalNumber_);

    book_ = EntryFields::makeBookButton(this);
    connect(book_, &QPushButton::clicked, this, &EntryScreen::onBookClicked);
    help_ = makeHelpButton(this);
    close_ = makeCloseButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(book_);
    buttons->addWidget(help_);
    buttons->addWidget(close_);
    column->addSpacing(8);
    column->addLayout(buttons);

    shortcutBox_ = new QGroupBox(QStringLiteral("Snelkoppelingen naar:"), this);
    shortcuts_ = new QVBoxLayout(shortcutBox_);
    // The box stays hidden until addShortcut() adds the first button, so screens without shortcuts
    // show no empty box.
    shortcutBox_->hide();
    column->addSpacing(8);
    column->addWidget(shortcutBox_);
}

QPushButton* EntryScreen::addShortcut(const QString& caption, std::function<void()> open) {
    auto* button = new QPushButton(caption, shortcutBox_);
    shortcuts_->addWidget(button);
    shortcutBox_->show();
    // With this as context, the connection is dropped once the screen is destroyed.
    connect(button, &QPushButton::clicked, this, std::move(open));
    return button;
}

// The account panels are built after the buttons, so by creation the buttons would come
// before them in the Tab order; the shortcuts, added last, stay at the end.
void EntryScreen::placeButtonsAfterAccounts() {
    QWidget* lastInPanels = nullptr;
    // Walks the focus chain from the screen round back to it, keeping the last widget inside the
    // account panel that accepts Tab focus.
    for (QWidget* widget = nextInFocusChain(); widget != this;
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && accountPanel_->isAncestorOf(widget)) {
            lastInPanels = widget;
        }
    }
    // With no focusable widget in the panel, the Tab order stays as created.
    if (lastInPanels) {
        setTabOrder(lastInPanels, book_);
        setTabOrder(book_, help_);
        setTabOrder(help_, close_);
    }
}

double EntryScreen::amount() const {
    // An empty field yields 0, which amountIsNonZero() treats as nothing to book.
    return amount_->value().value_or(0.0);
}

bool EntryScreen::amountIsNonZero() const {
    return amount() != 0.0;
}

void EntryScreen::updateControls() {
    book_->setEnabled(bookingAllowed());
}

void EntryScreen::onBookClicked() {
    // The rule is checked again here because the button's enabled state may lag behind the fields
    // between updates.
    if (!bookingAllowed()) {
        return;
    }
    guarded([this] { book(); });
    // The button is updated at once, so it reflects the cleared amount without waiting for the
    // next update.
    updateControls();
}

void EntryScreen::finishBooking() {
    state_.financialDataChanged = true;
    refreshBalances();
    showLastJournalNumber();
    popup_->showOver(this);
}

void EntryScreen::showLastJournalNumber() {
    lastJournalNumber_->refresh(data_.journaaltabel);
}

void EntryScreen::prepareForShow() {
    // The Tab order is fixed on show, after the subclass constructors have built their account
    // panels.
    placeButtonsAfterAccounts();
    title_->setText(state_.mainTitle);
    amount_->setNumberFormat(state_.numberFormat);
    guarded([this] {
        refreshBalances();
        showLastJournalNumber();
    });
    prepareEntryForShow();
}
