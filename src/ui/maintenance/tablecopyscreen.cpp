/*
 * Sets up the parts that the backup and restore screens share, and picks the folder proposed when
 * one of them opens. A folder change in the folder list first refills the "*.dbf" list and then
 * hands over to the subclass through folderChosen. The folder shown at close is kept in memory for
 * the rest of the run. storeLastFolder writes a folder into the configuration record, where the
 * next opening finds it. advance maps finished steps onto the progress bar.
 */
#include "ui/maintenance/tablecopyscreen.h"

#include "core/settings/administrations.h"
#include "core/settings/appstate.h"
#include "core/settings/settingsfiles.h"
#include "ui/maintenance/folderlist.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int kFolderFieldLength = 200;

} // namespace

TableCopyScreen::TableCopyScreen(const QString& caption, TDataModule1& data, AppState& state,
                                 QWidget* parent)
    : FunctionScreen(caption, parent)
    , data_(data)
    , state_(state)
    , title_(new QLabel(this))
    , folders_(new FolderList(this))
    , files_(new QListWidget(this))
    , progress_(new QProgressBar(this))
    , start_(new QPushButton(QStringLiteral("Start"), this)) {
    title_->setObjectName(QStringLiteral("Titel"));
    folders_->setObjectName(QStringLiteral("Mappen"));
    files_->setObjectName(QStringLiteral("Bestanden"));
    progress_->setObjectName(QStringLiteral("Voortgang"));
    progress_->setRange(0, kProgressMaximum);
    progress_->setValue(0);
    start_->setObjectName(QStringLiteral("Start"));
    // The file list is refilled before folderChosen runs, so the subclass already sees the files
    // of the new folder.
    connect(folders_, &FolderList::folderChanged, this, [this] {
        listFiles();
        folderChosen();
    });
}

void TableCopyScreen::prepareForShow() {
    title_->setText(state_.mainTitle);
    progress_->setValue(0);
    // Each later setFolder overrides the one before it, so the stored configuration folder takes
    // precedence over the remembered one, and both take precedence over the base folder.
    folders_->setFolder(administrations::baseFolder());
    folders_->setFolder(remembered_);
    // When loading the configuration fails inside guarded, the folder set just before stays shown.
    guarded([this] {
        const ConfigRecord config =
            settingsfiles::loadConfig(state_.dataDirectory, settingsfiles::Creator::MainScreen,
                                      settingsfiles::IfMissing::UseDefaults);
        folders_->setFolder(config.backupFolder);
    });
    folders_->setFocus();
}

void TableCopyScreen::cleanUpOnClose() {
    remembered_ = folders_->folder();
}

void TableCopyScreen::addProgressAndButtons(QBoxLayout* layout, QWidget* beforeButtons) {
    layout->addWidget(new QLabel(QStringLiteral("Voortgangsindicator"), this));
    layout->addWidget(progress_);
    if (beforeButtons) {
        layout->addWidget(beforeButtons);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addStretch(1);
    buttons->addWidget(makeHelpButton(this));
    buttons->addWidget(makeCloseButton(this));
    layout->addLayout(buttons);
}

void TableCopyScreen::listFiles() {
    // The list is cleared first so that a folder change replaces the entries. Only plain files are
    // listed, sorted by name without regard to case.
    files_->clear();
    files_->addItems(
        QDir(folders_->folder())
            .entryList({QStringLiteral("*.dbf")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void TableCopyScreen::storeLastFolder(const QString& folder) {
    if (folder.size() > kFolderFieldLength) {
        return;
    }
    ConfigRecord config =
        settingsfiles::loadConfig(state_.dataDirectory, settingsfiles::Creator::MainScreen);
    config.backupFolder = folder;
    settingsfiles::saveConfig(state_.dataDirectory, config);
}

void TableCopyScreen::advance(int done, int steps) {
    // The bar is clamped to kProgressMaximum. For example, with steps 3 each step is 466, so done
    // 3 gives 1398, which is shown as 1300. With steps 0 the bar stays at 0.
    const int step = steps > 0 ? 1400 / steps : 0;
    progress_->setValue(std::min(kProgressMaximum, done * step));
}
