/*
 * Runs the member register. The filter panel, the member fields, the grid model and the cursor
 * link all work on the member table. What is typed edits the table's current record. storeMember
 * posts that edit, and it runs before the grid leaves a row, before navigator moves, refreshes,
 * inserts, re-indexing, printing and closing. A failed store stops those actions that depend on
 * it. Filter edits and deletions reload the model, and the link then calls memberChanged, which
 * reloads the fields and the navigator. Adding, deleting and re-indexing set
 * state_.financialDataChanged; storing sets it only on success.
 */
#include "ui/members/invoerleden.h"

#include "core/data/atomicwrite.h"
#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/help/helptopics.h"
#include "core/ledger/declar.h"
#include "core/settings/appstate.h"
#include "core/statements/overviewfilters.h"
#include "core/statements/printleden.h"
#include "ui/members/memberfields.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/confirm.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/dbftablemodel.h"
#include "ui/widgets/tablegrid.h"
#include "ui/widgets/waitingpanel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How long the waiting panel stays up after re-indexing, so that it is seen.

std::vector<DbfTableModel::Column> memberColumns() {
    using namespace field;
    std::vector<DbfTableModel::Column> columns = {
        {kNaam},     {kVoornaam}, {kStraat},    {kPcode},     {kPlaats},   {kEmail},
        {kBankGiro}, {kGebDatum}, {kTelefoon1}, {kTelefoon2}, {kSoortLid}, {kContributie}};
    // The memo fields km(1) to km(3) are titled Opmerk1 to Opmerk3. The fields km(4) to km(10) are
    // titled from Kenmerk1 on, so i 4 gives "Kenmerk1" and i 10 gives "Kenmerk7".
    for (int i = 1; i <= 3; ++i) {
        columns.push_back({km(i), QStringLiteral("Opmerk%1").arg(i)});
    }
    for (int i = 4; i <= 10; ++i) {
        columns.push_back({km(i), QStringLiteral("Kenmerk%1").arg(i - 3)});
    }
    return columns;
}

} // namespace

// Pairs a button caption with its preview. Lists are held by unique_ptr, so the List* captured by
// each button stays valid when lists_ grows.
struct TForm3::List {
    QString caption;
    ReportPreviewer preview;
};

TForm3::TForm3(TDataModule1& data, AppState& state, QWidget* parent)
    : FunctionScreen(QStringLiteral("Invoer leden"), parent)
    , data_(data)
    , state_(state) {
    setHelpTopic(help::topic::members);
    resize(1100, 760);
    setMinimumSize(900, 600);
    filter_ = new TDBFilterPanel(members(), this);
    filter_->setObjectName(QStringLiteral("DBFilterPanel1"));
    filter_->setHeading(QStringLiteral("FILTER"));
    filter_->setOrientation(Qt::Vertical);
    filter_->addFields(overviewfilters::members());
    connect(filter_, &TDBFilterPanel::OnEditChange, this, &TForm3::showRows);

    fields_ = new MemberFields(members(), this);
    connect(fields_, &MemberFields::storeRequested, this, &TForm3::refreshMembers);

    grid_ = new TableGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->installEventFilter(this);
    model_ = new DbfTableModel(members(), memberColumns(), this);
    link_ = new TableCursorLink(grid_, model_);
    // The current member is posted before the grid leaves its row, so edits follow the member they
    // were typed for.
    link_->setLeaveRowStep([this] { storeMember(); });
    connect(link_, &TableCursorLink::currentRecordChanged, this, &TForm3::memberChanged);

    // The lists must be added before buildSidePanel runs, because that creates one button per list
    // in this order.
    addList(QStringLiteral("Alles"), QStringLiteral("ledenalles.pdf"),
            [this] { return TQuickReport08(data_, state_).pages(); });
    addList(QStringLiteral("Lijst 1"), QStringLiteral("ledenlijst1.pdf"),
            [this] { return TQuickReport01(data_, state_).pages(); });
    addList(QStringLiteral("Lijst 2"), QStringLiteral("ledenlijst2.pdf"),
            [this] { return TQuickReport10(data_, state_).pages(); });
    addList(QStringLiteral("Lijst 3"), QStringLiteral("ledenlijst3.pdf"),
            [this] { return TQuickReport13(data_, state_).pages(); });

    auto* top = new QHBoxLayout;
    top->addWidget(filter_);
    top->addWidget(fields_, 1);
    top->addWidget(buildSidePanel());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    buildWaitingPanel();
}

TForm3::~TForm3() = default;

DbfTable& TForm3::members() const {
    return data_.ledentabel;
}

void TForm3::addList(const QString& caption, const QString& pdfName,
                     ReportPreviewer::Producer pages) {
    // The caption serves both as the lookup key and as the preview's title.
    lists_.push_back(std::make_unique<List>(List{caption, {caption, pdfName, std::move(pages)}}));
}

const ReportPreviewer* TForm3::listPreview(const QString& caption) const {
    // The first list with an exactly matching caption wins. An unknown caption gives nullptr.
    for (const auto& list : lists_) {
        if (list->caption == caption) {
            return &list->preview;
        }
    }
    return nullptr;
}

QWidget* TForm3::buildSidePanel() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("Records"), panel));
    recordCount_ = new QLabel(QStringLiteral("0"), panel);
    recordCount_->setObjectName(QStringLiteral("Records"));
    count->addWidget(recordCount_);
    count->addStretch(1);
    column->addLayout(count);

    column->addWidget(new QLabel(QStringLiteral("Navigator"), panel));
    navigator_ = new RowNavigator(panel);
    navigator_->setObjectName(QStringLiteral("Navigator"));
    navigator_->setHints({QStringLiteral("Naar eerste record"), QStringLiteral("Omhoog"),
                          QStringLiteral("Omlaag"), QStringLiteral("Naar laatste record")});
    navigator_->setAutoRepeat(true);
    connect(navigator_, &RowNavigator::moveRequested, this, &TForm3::move);
    column->addWidget(navigator_);
    column->addWidget(buildEditButtons(panel));

    for (const auto& list : lists_) {
        auto* button = new QPushButton(list->caption, panel);
        button->setObjectName(list->caption);
        List* shown = list.get();
        connect(button, &QPushButton::clicked, this, [this, shown] { printList(*shown); });
        column->addWidget(button);
    }
    auto* reindexButton = new QPushButton(QStringLiteral("Herindexeren"), panel);
    reindexButton->setObjectName(QStringLiteral("Herindexeren"));
    connect(reindexButton, &QPushButton::clicked, this, &TForm3::reindex);
    column->addWidget(reindexButton);
    column->addStretch(1);
    column->addWidget(makeHelpButton(panel));
    column->addWidget(makeCloseButton(panel));
    return panel;
}

QWidget* TForm3::buildEditButtons(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    struct Button {
        const char* name;
        QString text;
        QString hint;
        void (TForm3::*action)();
    };
    // Each entry binds a tool button, found by its object name, to a member function of this
    // screen.
    const std::vector<Button> buttons = {
        {"RecordToevoegen", QStringLiteral("+"), QStringLiteral("Record toevoegen"),
         &TForm3::addMember},
        {"RecordVerwijderen", QStringLiteral("\u2212"), QStringLiteral("Record verwijderen"),
         &TForm3::deleteMember},
        {"Verversen", QStringLiteral("\u21bb"), QStringLiteral("Verversen"),
         &TForm3::refreshMembers},
        {"Afbreken", QStringLiteral("\u00d7"), QStringLiteral("Afbreken"), &TForm3::cancelEdit},
    };
    for (const Button& button : buttons) {
        auto* tool = new QToolButton(row);
        tool->setObjectName(QString::fromLatin1(button.name));
        tool->setText(button.text);
        tool->setToolTip(button.hint);
        tool->setMinimumSize(40, 30);
        connect(tool, &QToolButton::clicked, this, button.action);
        layout->addWidget(tool);
    }
    layout->addStretch(1);
    return row;
}

QWidget* TForm3::buildWaitingPanel() {
    waiting_ = new WaitingPanel(this);
    return waiting_;
}

void TForm3::prepareForShow() {
    if (!filter_->filterActive()) {
        guarded([this] { filter_->setFilterActive(true); });
    }
    showRows();
    // Focus goes to the name field, so typing at once edits the current member.
    fields_->edit(field::kNaam)->setFocus();
}

void TForm3::cleanUpOnClose() {
    // Edits are posted first, before the filter clear and the reload could move the cursor away
    // from them. Unlike the contribution screen, this screen also clears the filter entries.
    storeMember();
    guarded([this] { filter_->clearEntries(); });
    guarded([this] { filter_->setFilterActive(false); });
    model_->reload();
}

bool TForm3::storeMember() {
    DbfTable& table = members();
    // With no open table, or with nothing being edited, there is nothing to post, and this counts
    // as success for the callers.
    if (!table.active() || table.state() == DbfTable::State::Browse) {
        return true;
    }
    const bool stored = guarded([&table] { postDurably(table); });
    if (stored) {
        state_.financialDataChanged = true;
    } else {
        // After a failed post the fields are reloaded from the table.
        fields_->load();
    }
    return stored;
}

void TForm3::showCount() {
    recordCount_->setText(QString::number(members().active() ? members().recordCount() : 0));
}

void TForm3::showRows() {
    model_->reload(); // the link then reports the current member
    showCount();
}

void TForm3::memberChanged() {
    if (model_->rowCount() != members().recordCount()) {
        // A stored member changed the rows; reload once the grid is done with its move.
        QTimer::singleShot(0, this, &TForm3::showRows);
    }
    fields_->load();
    const DbfTable& table = members();
    navigator_->showPosition(table.active() ? table.recNo() : 0,
                             table.active() ? table.recordCount() : 0);
}

void TForm3::move(RowNavigator::Move move) {
    // When the post fails the cursor stays put, so the member with the error remains on screen.
    if (!storeMember()) {
        return;
    }
    guarded([this, move] { moveTable(members(), move); });
    // A changed row count means the post changed the rows, so a full reload is needed. Otherwise
    // only the grid selection and the fields follow the new position.
    if (model_->rowCount() != members().recordCount()) {
        showRows();
    } else {
        link_->showTablePosition();
        memberChanged();
    }
}

void TForm3::addMember() {
    fields_->edit(field::kNaam)->setFocus();
    if (!askConfirmation(this, QStringLiteral("Record toevoegen??"))) {
        return;
    }
    // Set as soon as the user confirms, whether or not the store and the insert then succeed.
    state_.financialDataChanged = true;
    showCount(); // the count before the new member exists
    if (storeMember()) {
        // A record is only inserted after the member being edited has been stored, so that edit is
        // never abandoned.
        guarded([this] { members().insert(); });
    }
    // The fields show whatever record the table stands on afterwards.
    fields_->load();
    fields_->edit(field::kNaam)->setFocus();
}

void TForm3::deleteMember() {
    if (!askConfirmation(this, QStringLiteral("Record verwijderen??"))) {
        return;
    }
    state_.financialDataChanged = true;
    guarded([this] { deleteDurably(members()); });
    showRows();
}

// Ctrl+Delete in the grid: the grid's own question, then the member is deleted.
void TForm3::deleteFromGrid() {
    // Cancel is the default button, so pressing Enter on the question does not delete.
    const auto answer =
        QMessageBox::question(this, QStringLiteral("Bevestiging"), QStringLiteral("Delete record?"),
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer != QMessageBox::Ok) {
        return;
    }
    state_.financialDataChanged = true;
    guarded([this] { deleteDurably(members()); });
    showRows();
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl without other modifiers counts. The event is consumed, so the grid does not
        // handle the Delete itself.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            deleteFromGrid();
            return true;
        }
    }
    return FunctionScreen::eventFilter(watched, event);
}

// "Verversen", and Enter in the last fields: stores the member and reads the register anew;
// the focus stays where it is.
void TForm3::refreshMembers() {
    showCount();
    if (storeMember()) {
        guarded([this] { members().refresh(); });
    }
    showRows();
}

void TForm3::cancelEdit() {
    // The edit is discarded without posting. The reload makes the grid and the fields show the
    // table's values again.
    members().cancel();
    showRows();
}

void TForm3::reindex() {
    if (!askConfirmation(this, QStringLiteral("Indexen bijwerken?"))) {
        return;
    }
    // The panel is shown before the work starts, so it is up while re-indexing runs.
    waiting_->showCentred();
    state_.financialDataChanged = true;
    // The member being typed is stored first: re-indexing closes the table.
    if (storeMember()) {
        // Re-indexing is skipped when the post failed, which keeps the table open with the member
        // that has the error.
        guarded([this] { declar::packExclusively(members()); });
    }
    showRows();
    waiting_->hideSoon();
}

void TForm3::printList(List& list) {
    // A click while this list's preview is still busy is ignored, so the same preview is not
    // opened twice.
    if (list.preview.busy()) {
        return;
    }
    // The edits are posted and the table is refreshed before the preview is opened, so the list
    // includes them.
    if (storeMember()) {
        guarded([this] { members().refresh(); });
    }
    showRows();
    list.preview.open(this);
}
