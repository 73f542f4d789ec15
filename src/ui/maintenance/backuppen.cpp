/*
 * Backup screen built on TableCopyScreen. The left column has a checkbox and byte size for each
 * entry of backup::tables(), a total of the checked sizes and a panel for making a new folder. The
 * right column shows the destination, its free space, the folder list and the .dbf files in it.
 * Choosing a folder asks backup::destinationRefusal whether the folder is allowed, and a refusal
 * turns off both the start and new-folder buttons. startBackup() copies the checked tables,
 * advances the progress bar per file and clears financialDataChanged after a copy that did not
 * throw.
 */
#include "ui/maintenance/backuppen.h"

#include "core/help/helptopics.h"
#include "core/maintenance/backup.h"
#include "core/settings/appstate.h"
#include "ui/maintenance/folderlist.h"
#include "ui/widgets/errorbox.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace {

// A whole number with the thousands separators of the program's number format.
QString wholeNumber(qint64 value, QChar thousands) {
    // Example with '.' as separator: "1234567" gets one at position 4 and one at position 1,
    // giving "1.234.567". For "-123456" the loop stops before position 1, so the minus sign gets
    // no separator: "-123.456".
    QString digits = QString::number(value);
    for (qsizetype at = digits.size() - 3; at > (digits.startsWith(QLatin1Char('-')) ? 1 : 0);
         at -= 3) {
        digits.insert(at, thousands);
    }
    return digits;
}

} // namespace

TForm17::TForm17(TDataModule1& data, AppState& state, QWidget* parent)
    : TableCopyScreen(QStringLiteral("Backup (veiligstellen) bestanden"), data, state, parent)
    , total_(new QLabel(this))
    , destination_(new QLabel(QStringLiteral("Nog niet gekozen"), this))
    , freeSpace_(new QLabel(this))
    , newFolderName_(new QLineEdit(this))
    , newFolder_(new QPushButton(QStringLiteral("Nieuwe map"), this)) {
    setHelpTopic(help::topic::backup);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Backuppen (inclusief index-files)"), this));
    left->addWidget(buildTables());
    left->addWidget(buildNewFolder());
    columns->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Kies de juiste drive en map !"), this));
    auto* destinationRow = new QHBoxLayout;
    destinationRow->addWidget(new QLabel(QStringLiteral("Bestemming "), this));
    destination_->setObjectName(QStringLiteral("Bestemming"));
    destinationRow->addWidget(destination_, 1);
    right->addLayout(destinationRow);
    freeSpace_->setObjectName(QStringLiteral("VrijeRuimte"));
    right->addWidget(freeSpace_);
    right->addWidget(folders_, 2);
    right->addWidget(new QLabel(QStringLiteral("Databasefiles (*.dbf)"), this));
    right->addWidget(files_, 1);
    columns->addLayout(right, 1);
    layout->addLayout(columns, 1);
    addProgressAndButtons(layout);
    connect(start_, &QPushButton::clicked, this, &TForm17::startBackup);
    resize(760, 560);
}

QWidget* TForm17::buildTables() {
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Bytes"), group), 0, 1, Qt::AlignRight);
    int row = 1;
    // Row 0 holds the "Bytes" heading, so the tables start at row 1 and the total goes in the row
    // after the last table. Every box starts checked.
    for (const backup::BackupTable& table : backup::tables()) {
        auto* box = new QCheckBox(table.checkBox, group);
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, &TForm17::showTotal);
        auto* size = new QLabel(group);
        size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(box, row, 0);
        grid->addWidget(size, row, 1);
        // boxes_ and sizes_ share their index with backup::tables(), which showSizes() and
        // startBackup() rely on.
        boxes_.push_back(box);
        sizes_.push_back(size);
        ++row;
    }
    grid->addWidget(new QLabel(QStringLiteral("Totaal van de gekozen tabellen in bytes :"), group),
                    row, 0);
    total_->setObjectName(QStringLiteral("Totaal"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(total_, row, 1);
    return group;
}

QWidget* TForm17::buildNewFolder() {
    auto* panel = new QGroupBox(this);
    auto* column = new QVBoxLayout(panel);
    for (const QString& line :
         {QStringLiteral("Klik de juiste map aan"), QStringLiteral("waar de nieuwe map"),
          QStringLiteral("moet komen"), QStringLiteral("Vul de nieuwe mapnaam in")}) {
        column->addWidget(new QLabel(line, panel));
    }
    newFolderName_->setObjectName(QStringLiteral("NieuweMapNaam"));
    newFolder_->setObjectName(QStringLiteral("NieuweMap"));
    column->addWidget(newFolderName_);
    column->addWidget(newFolder_);
    connect(newFolder_, &QPushButton::clicked, this, &TForm17::makeNewFolder);
    return panel;
}

void TForm17::prepareForShow() {
    TableCopyScreen::prepareForShow();
    // Sizes are read again each time the screen is shown, so they follow changes made elsewhere.
    showSizes();
}

void TForm17::folderChosen() {
    const QString folder = folders_->folder();
    destination_->setText(QDir::toNativeSeparators(folder));
    // Only whether a refusal text exists matters here; the text itself is not shown.
    const bool refused = !backup::destinationRefusal(state_.dataDirectory, folder).isEmpty();
    folders_->setRefused(refused);
    start_->setEnabled(!refused);
    newFolder_->setEnabled(!refused);
    showFreeSpace();
}

void TForm17::showSizes() {
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // Each size is the byte count backup::tableBytes reports for the table's file in the data
        // directory.
        sizes_[i]->setText(QString::number(
            backup::tableBytes(state_.dataDirectory, backup::tables()[i].fileName)));
    }
    showTotal();
}

void TForm17::showTotal() {
    qint64 total = 0;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        if (boxes_[i]->isChecked()) {
            // The total is parsed back from the size labels. This works because they were written
            // with QString::number, without separators. Example: checked sizes 1200 and 800 give
            // "2000".
            total += sizes_[i]->text().toLongLong();
        }
    }
    total_->setText(QString::number(total));
}

void TForm17::showFreeSpace() {
    // The free space is that of the volume holding the chosen folder, shown with the program's
    // thousands separator.
    const QStorageInfo storage(folders_->folder());
    freeSpace_->setText(
        QStringLiteral(" Vrije ruimte  ") +
        wholeNumber(storage.bytesAvailable(), state_.numberFormat.thousandsSeparator()) +
        QStringLiteral(" bytes"));
}

void TForm17::makeNewFolder() {
    // Surrounding spaces are dropped, and an empty name does nothing, without a message.
    const QString name = newFolderName_->text().trimmed();
    if (name.isEmpty()) {
        return;
    }
    const QString path = QDir(folders_->folder()).filePath(name);
    // Names with '/' and the names "." and ".." are refused, so that the new folder ends up
    // directly inside the chosen folder.
    if (name.contains(QLatin1Char('/')) || name == QLatin1String("..") ||
        name == QLatin1String(".")) {
        showError(this, QStringLiteral("\"%1\" is geen geldige mapnaam.").arg(name));
        return;
    }
    if (QFileInfo::exists(path)) {
        showError(this,
                  QStringLiteral("De map %1 bestaat al.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!QDir(folders_->folder()).mkdir(name)) {
        showError(this, QStringLiteral("De map %1 kan niet worden aangemaakt.")
                            .arg(QDir::toNativeSeparators(path)));
        return;
    }
    newFolderName_->clear();
    // The folder list is refreshed so the new folder appears in it.
    folders_->refresh();
}

void TForm17::startBackup() {
    // Table names are collected in the order of backup::tables(), for the checked boxes only.
    QStringList names;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        if (boxes_[i]->isChecked()) {
            names << backup::tables()[i].fileName;
        }
    }
    if (names.isEmpty()) {
        showError(this, QStringLiteral("Kies ten minste een tabel; er is niets gekopieerd."));
        return;
    }
    progress_->setValue(0);
    const QString destination = folders_->folder();
    int done = 0;
    // storeLastFolder runs before copying starts. The callback counts the copied files; with three
    // tables the bar goes 1/3, 2/3, 3/3, and the file list is refreshed after each file. If
    // backupTables throws, financialDataChanged stays set.
    guarded([&] {
        storeLastFolder(destination);
        backup::backupTables(data_, names, destination, [&](const QString&) {
            advance(++done, static_cast<int>(names.size()));
            listFiles();
        });
        state_.financialDataChanged = false;
    });
    // The free space is updated outside guarded, so it is refreshed even after a failed backup.
    showFreeSpace();
}
