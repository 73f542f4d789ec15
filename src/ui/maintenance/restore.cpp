/*
 * Shows the restore screen built on TableCopyScreen, whose folder list, file list, start button,
 * progress bar and title it uses. Choosing a folder runs folderChosen: a folder that
 * restore::sourceRefusal refuses turns the list red and disables Start. startRestore passes the
 * selected table names to restore::restoreTables and reports which tables were replaced and where
 * the old ones were kept. The source folder is stored, and the financial-data flag cleared, only
 * when at least one table was restored.
 */
#include "ui/maintenance/restore.h"

#include "core/help/helptopics.h"
#include "core/maintenance/restore.h"
#include "core/settings/appstate.h"
#include "ui/maintenance/folderlist.h"

#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TForm18::TForm18(TDataModule1& data, AppState& state, QWidget* parent)
    : TableCopyScreen(QStringLiteral("Restore (terugzetten) bestanden"), data, state, parent)
    , fileCount_(new QLabel(QStringLiteral("0"), this))
    , selectedCount_(new QLabel(QStringLiteral("0"), this))
    , result_(new QLabel(this)) {
    setHelpTopic(help::topic::restore);
    folders_->setToolTip(QStringLiteral("Dubbelklik op een map om van map te wisselen"));
    // Extended selection lets the user pick several tables with Ctrl or Shift, and startRestore
    // takes every selected row.
    files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    files_->setToolTip(
        QStringLiteral("Met de CTRL-toets ingedrukt kunt u meerdere tegelijk selecteren"));
    // The two counts follow every change of the selection, and folderChosen refreshes them after a
    // folder change.
    connect(files_, &QListWidget::itemSelectionChanged, this, &TForm18::showCounts);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildLegend());
    left->addWidget(buildInstructions());
    columns->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(folders_, 2);
    right->addWidget(new QLabel(QStringLiteral("Tabellen (Dbase)"), this));
    right->addWidget(files_, 2);
    auto* counts = new QGridLayout;
    fileCount_->setObjectName(QStringLiteral("AantalTabellen"));
    selectedCount_->setObjectName(QStringLiteral("AantalGeselecteerd"));
    counts->addWidget(new QLabel(QStringLiteral("aantal tabellen        :"), this), 0, 0);
    counts->addWidget(fileCount_, 0, 1);
    counts->addWidget(new QLabel(QStringLiteral("aantal geselecteerd"), this), 1, 0);
    counts->addWidget(selectedCount_, 1, 1);
    right->addLayout(counts);
    columns->addLayout(right, 1);
    layout->addLayout(columns, 1);
    result_->setObjectName(QStringLiteral("Resultaat"));
    result_->setWordWrap(true);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addProgressAndButtons(layout, result_);
    // Start is connected here, after addProgressAndButtons, which adds it to the layout.
    connect(start_, &QPushButton::clicked, this, &TForm18::startRestore);
    resize(760, 560);
}

QWidget* TForm18::buildLegend() {
    auto* panel = new QGroupBox(QStringLiteral("Legenda"), this);
    auto* grid = new QGridLayout(panel);
    int row = 0;
    // Adds one legend row for each table in backup::tables(), showing its file name and legend.
    for (const backup::BackupTable& table : backup::tables()) {
        grid->addWidget(new QLabel(table.fileName, panel), row, 0);
        grid->addWidget(new QLabel(table.legend, panel), row, 1);
        ++row;
    }
    return panel;
}

QWidget* TForm18::buildInstructions() {
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("Instructies"));
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->addItems({QString(), QStringLiteral("Kies eerst de juiste drive"),
                    QStringLiteral("Selecteer dan de tabel of de tabellen"),
                    QStringLiteral("die teruggezet moet(en) worden."), QString(),
                    QStringLiteral("PAS OP !!!"),
                    QStringLiteral("Zet normaal altijd ALLE tabellen terug"), QString(),
                    QStringLiteral("De administratie kan behoorlijk in de war"),
                    QStringLiteral("raken bij het NIET terugzetten van ALLE"),
                    QStringLiteral("tabellen !!!!")});
    return list;
}

void TForm18::prepareForShow() {
    // Clearing the result first keeps an earlier run's message from showing when the screen opens
    // again.
    result_->clear();
    TableCopyScreen::prepareForShow();
}

void TForm18::folderChosen() {
    // Any non-empty refusal text refuses the folder; the text itself is not shown here, only the
    // red list and the disabled Start button.
    const bool refused =
        !restore::sourceRefusal(state_.dataDirectory, folders_->folder()).isEmpty();
    folders_->setRefused(refused);
    start_->setEnabled(!refused);
    showCounts();
}

void TForm18::showCounts() {
    fileCount_->setText(QString::number(files_->count()));
    selectedCount_->setText(QString::number(files_->selectedItems().size()));
}

void TForm18::startRestore() {
    QStringList names;
    // Names are collected in list order, not in the order they were selected.
    for (int row = 0; row < files_->count(); ++row) {
        if (files_->item(row)->isSelected()) {
            names << files_->item(row)->text();
        }
    }
    progress_->setValue(0);
    result_->clear();
    const QString source = folders_->folder();
    int done = 0;
    guarded([&] {
        const restore::Result result =
            restore::restoreTables(data_, source, names, QDate::currentDate(), [&](const QString&) {
                // Each call of the callback adds one to done against the number of selected names,
                // so three names give 1/3, 2/3 and 3/3. The name passed to it is ignored.
                advance(++done, static_cast<int>(names.size()));
            });
        // When nothing was restored, the folder is not stored and the flag is left unchanged.
        if (result.restored.isEmpty()) {
            result_->setText(QStringLiteral("Er is niets teruggezet."));
            return;
        }
        storeLastFolder(source);
        // The bar is set to full here, because the callback steps may not reach the maximum
        // exactly.
        progress_->setValue(kProgressMaximum);
        state_.financialDataChanged = false;
        // result.kept names the folder that holds the replaced tables, shown with native
        // separators.
        result_->setText(QStringLiteral("Teruggezet: %1. De vervangen tabellen staan in %2")
                             .arg(result.restored.join(QStringLiteral(", ")),
                                  QDir::toNativeSeparators(result.kept)));
    });
}
