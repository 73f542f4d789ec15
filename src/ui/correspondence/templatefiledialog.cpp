/*
 * Builds a file dialog for the template files: a name box, the .rtf files of the shown folder, a
 * fixed file type and the folder list. The shown folder is kept in directory_ and every name is
 * resolved against it, so start must be called before exec for any folder to be listed. OK goes
 * through confirm, which accepts only when the name passes the check for the dialog's purpose.
 */
#include "ui/correspondence/templatefiledialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TemplateFileDialog::TemplateFileDialog(Purpose purpose, const QString& caption,
                                       const QString& fileType, QWidget* parent)
    : QDialog(parent)
    , purpose_(purpose)
    , directoryLabel_(new QLabel(this))
    , directories_(new QListWidget(this))
    , files_(new QListWidget(this))
    , name_(new QLineEdit(QStringLiteral("Standaard01"), this)) {
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(560, 380);
    directories_->setObjectName(QStringLiteral("Mappen"));
    files_->setObjectName(QStringLiteral("Bestanden"));
    name_->setObjectName(QStringLiteral("Bestandsnaam"));
    auto* type = new QComboBox(this);
    type->addItem(fileType);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Afbreken"), this);
    cancel->setObjectName(QStringLiteral("Afbreken"));
    // The button under the mouse shows its caption in red.
    setStyleSheet(QStringLiteral("QPushButton:hover { color: red; }"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Bestandsnaam:"), this), 0, 0);
    grid->addWidget(name_, 1, 0);
    grid->addWidget(files_, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Bestandstype:"), this), 3, 0);
    grid->addWidget(type, 4, 0);
    grid->addWidget(directoryLabel_, 0, 1);
    grid->addWidget(directories_, 1, 1, 4, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 2, 5, 1);

    connect(files_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { name_->setText(directory_.filePath(item->text())); });
    connect(directories_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { enterDirectory(item->text()); });
    connect(ok, &QPushButton::clicked, this, &TemplateFileDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TemplateFileDialog::start(const QString& directory, const QString& name) {
    showDirectory(directory);
    // With no name given, the box keeps its default Standaard01.
    if (!name.isEmpty()) {
        name_->setText(name);
    }
    directories_->setFocus();
}

void TemplateFileDialog::showDirectory(const QString& path) {
    directory_ = QDir(path);
    directoryLabel_->setText(QDir::toNativeSeparators(directory_.absolutePath()));
    directories_->clear();
    // NoDot drops "." but keeps "..", so double-clicking ".." moves up one level.
    directories_->addItems(directory_.entryList(QDir::Dirs | QDir::NoDot, QDir::Name));
    files_->clear();
    // Both spellings of the extension are listed, sorted by name.
    files_->addItems(directory_.entryList({QStringLiteral("*.rtf"), QStringLiteral("*.RTF")},
                                          QDir::Files, QDir::Name));
}

void TemplateFileDialog::enterDirectory(const QString& name) {
    // cleanPath folds the step, e.g. /data/brieven plus .. becomes /data.
    showDirectory(QDir::cleanPath(directory_.filePath(name)));
}

QString TemplateFileDialog::chosenPath() const {
    // A relative name resolves in the shown folder and an absolute one stands alone, e.g. "
    // brief.rtf " in /data gives /data/brief.rtf.
    return QDir::cleanPath(directory_.filePath(name_->text().trimmed()));
}

void TemplateFileDialog::confirm() {
    const QString name = name_->text().trimmed();
    // An empty name leaves the dialog open.
    if (name.isEmpty()) {
        return;
    }
    if (purpose_ == Purpose::Open) {
        const QFileInfo file(chosenPath());
        // A file that cannot be read keeps the dialog open.
        if (file.isFile() && file.isReadable()) {
            accept();
        }
        return;
    }
    // Only the last part of the name is checked, e.g. map.v2/brief becomes map.v2/brief.rtf. The
    // box is updated, so chosenPath returns the extension too.
    if (!QFileInfo(name).fileName().contains(QLatin1Char('.'))) {
        name_->setText(name + QStringLiteral(".rtf"));
    }
    accept();
}
