/*
 * Builds the shared template editor: a menu bar, a row of two logos, an area that subclasses fill,
 * and the rich-text editor beside the legend of merge codes. Saving and reading go through
 * TemplateFileDialog and templatefile. Both keep currentFile_ and the document's modified flag in
 * step, and save and load use these to decide when to ask first. "Uitvoer" only emits
 * outputRequested and leaves the output to the subclass.
 */
#include "ui/correspondence/templateeditor.h"

#include "core/correspondence/templatefile.h"
#include "core/settings/appstate.h"
#include "ui/correspondence/templatefiledialog.h"
#include "ui/widgets/confirm.h"
#include "ui/widgets/errorbox.h"
#include "ui/widgets/richtexteditor.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The legend lists the codes in the order a letter usually needs them.
const QStringList kLegendOrder = {
    "<naam>",     "<voornaam>", "<straat>",    "<pcode>",    "<plaats>",      "<email>",
    "<opmerk1>",  "<opmerk2>",  "<opmerk3>",   "<soortlid>", "<contributie>", "<gebdat>",
    "<bank>",     "<kenmerk1>", "<kenmerk2>",  "<kenmerk3>", "<kenmerk4>",    "<kenmerk5>",
    "<kenmerk6>", "<kenmerk7>", "<telefoon1>", "<telefoon2>"};

// Pictures larger than this are shown at two thirds of their fitted size.
constexpr int kLogoWidth = 290;
constexpr int kLogoHeight = 133;

} // namespace

TemplateEditor::TemplateEditor(const Texts& texts, AppState& state, QWidget* parent)
    : FunctionScreen(texts.caption, parent)
    , texts_(texts)
    , state_(state)
    , editor_(new RichTextEditor(Qt::white, this))
    , topArea_(new QVBoxLayout)
    , leftLogo_(new QLabel(this))
    , rightLogo_(new QLabel(this)) {
    editor_->setObjectName(QStringLiteral("RichEdit1"));
    leftLogo_->setObjectName(QStringLiteral("LogoLinks"));
    rightLogo_->setObjectName(QStringLiteral("LogoRechts"));
    leftLogo_->hide();
    rightLogo_->hide();
    resize(960, 700);
    // When the primary screen's available height is below 700 pixels, the height is cut back to it
    // and the width is kept.
    if (const QScreen* screen = QGuiApplication::primaryScreen();
        screen && screen->availableGeometry().height() < 700) {
        resize(width(), screen->availableGeometry().height());
    }
    auto* logos = new QHBoxLayout;
    logos->addWidget(leftLogo_);
    logos->addStretch(1);
    logos->addWidget(rightLogo_);
    auto* body = new QHBoxLayout;
    body->addWidget(editor_, 1);
    body->addWidget(buildLegend());
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(buildMenus());
    layout->addLayout(logos);
    // topArea_ has no parent until it is added here, between the logos and the editor.
    layout->addLayout(topArea_);
    layout->addLayout(body, 1);
}

QMenuBar* TemplateEditor::buildMenus() {
    auto* bar = new QMenuBar(this);
    QMenu* files = bar->addMenu(QStringLiteral("Files"));
    files->addAction(texts_.saveItem, this, &TemplateEditor::save);
    files->addAction(texts_.openItem, this, &TemplateEditor::load);
    files->addAction(QStringLiteral("Sluiten"), this, &QWidget::close);
    RichTextEditor::addFormatMenu(*bar, *editor_);
    // A disabled, empty action stands between the format menus and "Uitvoer".
    bar->addAction(QString())->setEnabled(false);
    QMenu* out = bar->addMenu(QStringLiteral("Uitvoer"));
    out->addAction(texts_.output, this, &TemplateEditor::outputRequested);
    return bar;
}

QWidget* TemplateEditor::buildLegend() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    auto* heading = new QLabel(QStringLiteral("Invoegen gegevens uit de ledendatabase"), panel);
    heading->setWordWrap(true);
    column->addWidget(heading);
    column->addWidget(new QLabel(QStringLiteral("mogelijke codes:"), panel));
    auto* codes = new QLabel(kLegendOrder.join(QLatin1Char('\n')), panel);
    codes->setObjectName(QStringLiteral("Codes"));
    codes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(codes);
    column->addStretch(1);
    panel->setMaximumWidth(220);
    return panel;
}

void TemplateEditor::prepareForShow() {
    // Logos are read again on each show, so a changed logo file or setting appears the next time.
    if (texts_.logos) {
        showLogos();
    }
}

void TemplateEditor::showLogos() {
    QImage logo = QImageReader(state_.logoPath).read();
    QSize size = state_.fittedLogoSize;
    // A size over 290 by 133 in either direction shrinks to two thirds, e.g. 300 x 120 becomes 200
    // x 80. scaled() then fits the image to exactly that size, ignoring its aspect ratio.
    if (size.width() > kLogoWidth || size.height() > kLogoHeight) {
        size = QSize(qRound(size.width() * 2.0 / 3.0), qRound(size.height() * 2.0 / 3.0));
    }
    // An unreadable image or an empty size gives an empty pixmap, which hides both labels.
    const QPixmap picture =
        logo.isNull() || size.isEmpty() ? QPixmap() : QPixmap::fromImage(logo.scaled(size));
    leftLogo_->setPixmap(picture);
    rightLogo_->setPixmap(picture);
    // Each side shows only when there is a picture, printing logos is on and that side is chosen.
    leftLogo_->setVisible(!picture.isNull() && state_.printLogo && state_.printLogoLeft);
    rightLogo_->setVisible(!picture.isNull() && state_.printLogo && state_.printLogoRight);
}

void TemplateEditor::save() {
    if (!editor_->document()->isModified()) {
        return;
    }
    TemplateFileDialog dialog(TemplateFileDialog::Purpose::Save, texts_.saveCaption,
                              texts_.fileType, this);
    dialog.start(state_.dataDirectory, currentFile_);
    // The dialog opens again after a refused overwrite or a failed write; only cancelling or a
    // successful write ends the loop.
    while (dialog.exec() == QDialog::Accepted) {
        const QString path = dialog.chosenPath();
        // Writing back to the file last read or saved does not count as overwriting, so no
        // question is asked.
        const bool ownFile = QFileInfo(path) == QFileInfo(currentFile_);
        if (!ownFile && QFileInfo::exists(path) &&
            !askConfirmation(this, QStringLiteral("Het bestand %1 bestaat al. Overschrijven?")
                                       .arg(QDir::toNativeSeparators(path)))) {
            continue;
        }
        if (writeTo(path)) {
            return;
        }
    }
}

bool TemplateEditor::writeTo(const QString& path) {
    if (const QString problem = templatefile::save(path, *editor_->document());
        !problem.isEmpty()) {
        showError(this, problem);
        return false;
    }
    // On failure neither currentFile_ nor the modified flag changes, so the text is still offered
    // for saving.
    currentFile_ = path;
    editor_->document()->setModified(false);
    return true;
}

void TemplateEditor::load() {
    if (editor_->document()->isModified() &&
        !askConfirmation(this, QStringLiteral("De tekst is gewijzigd en niet opgeslagen. Toch "
                                              "een andere tekst inlezen?"))) {
        return;
    }
    TemplateFileDialog dialog(TemplateFileDialog::Purpose::Open, texts_.openCaption,
                              texts_.fileType, this);
    dialog.start(state_.dataDirectory, currentFile_);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString path = dialog.chosenPath();
    // A failed read shows the message and keeps the previous current file.
    if (const QString problem = templatefile::load(path, *editor_->document());
        !problem.isEmpty()) {
        showError(this, problem);
        return;
    }
    currentFile_ = path;
    // A text just read counts as unchanged, so it is not offered for saving until it is edited.
    editor_->document()->setModified(false);
}
