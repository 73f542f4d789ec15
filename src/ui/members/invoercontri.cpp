/*
 * Runs the monthly contribution screen over the member table. The filter panel, the grid model and
 * the cursor link all work on that same table. Any change of the current record, whether from a
 * filter edit, a grid click or the navigator, ends in loadMember, which fills the name, the record
 * count and the three month lists from the table's current record. storeMarks reads the ticks back
 * into MonthFlags, writes them to the current record and reloads them. The report preview builds
 * its pages from the report object only when it is opened.
 */
#include "ui/members/invoercontri.h"

#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/help/helptopics.h"
#include "core/settings/appstate.h"
#include "core/statements/overviewfilters.h"
#include "core/statements/printcontribut.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/dbftablemodel.h"
#include "ui/widgets/tablegrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Indexed by year like lists_, so it needs at least MonthFlags::kYears entries. The month names
// must cover MonthFlags::kMonths, because loadMember and ticks reach item(month) for each month.
const QStringList kYearHeadings = {QStringLiteral("Vorig jaar"), QStringLiteral("Huidig jaar"),
                                   QStringLiteral("Volgend jaar")};
const QStringList kMonthNames = {
    QStringLiteral("januari"), QStringLiteral("februari"), QStringLiteral("maart"),
    QStringLiteral("april"),   QStringLiteral("mei"),      QStringLiteral("juni"),
    QStringLiteral("juli"),    QStringLiteral("augustus"), QStringLiteral("september"),
    QStringLiteral("oktober"), QStringLiteral("november"), QStringLiteral("december")};
const QStringList kWarning = {
    QStringLiteral("Het bijwerken van de maandcontributies is alleen"),
    QStringLiteral("als hulp voor een overzicht !"),
    QStringLiteral("Er worden GEEN bedragen in de administratie verwerkt !")};

std::vector<DbfTableModel::Column> memberColumns() {
    return {{field::kNaam},
            {field::kGebDatum},
            {field::kStraat},
            {field::kSoortLid},
            {field::kContributie}};
}

} // namespace

// The preview's producer calls report_->pages() only when the preview opens, so each print uses
// the table as it stands at that moment.
TForm6::TForm6(TDataModule1& data, AppState& state, QWidget* parent)
    : FunctionScreen(QStringLiteral("Invoer contributies"), parent)
    , data_(data)
    , state_(state)
    , report_(std::make_unique<TQuickReport03>(data, state))
    , preview_(QStringLiteral("Contributies"), QStringLiteral("contributies.pdf"),
               [this] { return report_->pages(); }) {
    setHelpTopic(help::topic::contributions);
    resize(1000, 683);
    setMinimumSize(900, 600);
    // The filter and the grid model share the same table, and each filter edit reloads the rows
    // through showRows.
    DbfTable& members = data_.ledentabel;
    filter_ = new TDBFilterPanel(members, this);
    filter_->setObjectName(QStringLiteral("DBFilterPanel1"));
    filter_->setHeading(QStringLiteral("FILTER"));
    filter_->addFields(overviewfilters::contributions());
    connect(filter_, &TDBFilterPanel::OnEditChange, this, &TForm6::showRows);

    grid_ = new TableGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    model_ = new DbfTableModel(members, memberColumns(), this);
    link_ = new TableCursorLink(grid_, model_);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Any cursor move reloads the ticks from the table, so ticks that were not stored are lost
    // when another member becomes current.
    connect(link_, &TableCursorLink::currentRecordChanged, this, &TForm6::loadMember);

    auto* countLine = new QHBoxLayout;
    countLine->addWidget(new QLabel(QStringLiteral("Records"), this));
    recordCount_ = new QLabel(QStringLiteral("0"), this);
    recordCount_->setObjectName(QStringLiteral("Records"));
    countLine->addWidget(recordCount_);
    countLine->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addWidget(filter_);
    left->addLayout(countLine);
    left->addWidget(grid_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(buildMemberPanel());
    right->addWidget(buildYearLists());
    right->addWidget(buildButtons());
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
}

TForm6::~TForm6() = default;

QWidget* TForm6::buildMemberPanel() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(QStringLiteral("Kies de juiste naam (klik in tabel)"), panel));
    name_ = new QLineEdit(panel);
    name_->setObjectName(QStringLiteral("Naam"));
    name_->setReadOnly(true);
    name_->setFocusPolicy(Qt::NoFocus);
    column->addWidget(name_);
    return panel;
}

QWidget* TForm6::buildYearLists() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int year = 0; year < MonthFlags::kYears; ++year) {
        auto* heading = new QLabel(kYearHeadings[year], panel);
        auto* list = new QListWidget(panel);
        list->setObjectName(QStringLiteral("CheckListBox%1").arg(year + 1));
        for (const QString& month : kMonthNames) {
            auto* item = new QListWidgetItem(month, list);
            // The items can be checked but not edited, so the month texts stay fixed.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(Qt::Unchecked);
        }
        // The list is made tall enough for twelve rows plus both frame edges and 4 pixels. For
        // example, rows of 16 pixels and a frame of 1 give 16*12+2+4 = 198.
        list->setMinimumHeight(list->sizeHintForRow(0) * 12 + 2 * list->frameWidth() + 4);
        heading->setBuddy(list);
        grid->addWidget(heading, 0, year);
        grid->addWidget(list, 1, year);
        lists_[size_t(year)] = list;
    }
    return panel;
}

QWidget* TForm6::buildButtons() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    navigator_ = new RowNavigator(panel);
    navigator_->setObjectName(QStringLiteral("DBNavigator1"));
    connect(navigator_, &RowNavigator::moveRequested, this, &TForm6::move);
    column->addWidget(navigator_, 0, Qt::AlignHCenter);
    for (const QString& line : kWarning) {
        auto* label = new QLabel(line, panel);
        label->setAlignment(Qt::AlignHCenter);
        column->addWidget(label);
    }
    store_ = new QPushButton(QStringLiteral("Vastleggen wijziging"), panel);
    store_->setObjectName(QStringLiteral("VastleggenWijziging"));
    connect(store_, &QPushButton::clicked, this, &TForm6::storeMarks);
    column->addWidget(store_);

    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("Afdrukken"), panel);
    print->setObjectName(QStringLiteral("Afdrukken"));
    connect(print, &QPushButton::clicked, this, [this] { preview_.open(this); });
    buttons->addWidget(print);
    buttons->addWidget(makeHelpButton(panel));
    buttons->addWidget(makeCloseButton(panel));
    column->addLayout(buttons);
    return panel;
}

void TForm6::prepareForShow() {
    // The filter is only switched on when it is off. A failure is handled by guarded, and the rows
    // are still shown.
    if (!filter_->filterActive()) {
        guarded([this] { filter_->setFilterActive(true); });
    }
    showRows();
    grid_->setFocus();
}

// The boxes keep their text for the next visit; only the filtering stops.
void TForm6::cleanUpOnClose() {
    guarded([this] { filter_->setFilterActive(false); });
    // The model is reloaded after the filter is switched off, so its rows no longer reflect the
    // filtered set.
    model_->reload();
}

void TForm6::updateControls() {
    // recNo above 0 means the table stands on a record, so storing is only offered when there is a
    // member to store the ticks on.
    store_->setEnabled(data_.ledentabel.active() && data_.ledentabel.recNo() > 0);
}

void TForm6::showRows() {
    model_->reload();
    loadMember();
}

void TForm6::move(RowNavigator::Move move) {
    guarded([this, move] { moveTable(data_.ledentabel, move); });
    // The grid selection is moved to the table's new position, and loadMember then shows that
    // member.
    link_->showTablePosition();
    loadMember();
}

void TForm6::loadMember() {
    const DbfTable& members = data_.ledentabel;
    // An inactive table counts as 0 rows, so the name is cleared and the navigator shows position
    // 0.
    const int count = members.active() ? members.recordCount() : 0;
    recordCount_->setText(QString::number(count));
    const bool hasMember = count > 0 && members.recNo() > 0;
    name_->setText(hasMember ? members.asString(field::kNaam) : QString());
    // The ticks are always overwritten from the table, including when no member is current.
    const MonthFlags flags = monthFlags(members);
    for (int year = 0; year < MonthFlags::kYears; ++year) {
        for (int month = 0; month < MonthFlags::kMonths; ++month) {
            lists_[size_t(year)]->item(month)->setCheckState(flags.at(year, month) ? Qt::Checked
                                                                                   : Qt::Unchecked);
        }
    }
    navigator_->showPosition(hasMember ? members.recNo() : 0, count);
    updateControls();
}

MonthFlags TForm6::ticks() const {
    MonthFlags flags;
    for (int year = 0; year < MonthFlags::kYears; ++year) {
        for (int month = 0; month < MonthFlags::kMonths; ++month) {
            // Each year and month index matches the layout loadMember uses, so the ticks read back
            // land in the same cells they were shown from.
            flags.at(year, month) = lists_[size_t(year)]->item(month)->checkState() == Qt::Checked;
        }
    }
    return flags;
}

void TForm6::storeMarks() {
    // The ticks are read before storing, because loadMember afterwards overwrites the lists.
    const MonthFlags flags = ticks();
    // The financial data is only marked as changed when the store succeeded. Either way,
    // loadMember then shows what the table holds: the new ticks, or the old ones after a failure.
    if (guarded([&] { storeMonthFlags(data_.ledentabel, flags); })) {
        state_.financialDataChanged = true;
    }
    loadMember();
}
