/*
 * Manual viewer window. openHelp() reads the manual again unless the user has edited it and
 * declines the question, then shows the window and jumps to the topic. The "Zoeken" entries set
 * helpTopic_ and jump the same way through Vindtekst(). The document's modified flag decides
 * whether reading asks first and whether save() writes anything. save() and readManual() keep
 * manualPath_, which print() uses as the job name.
 */
#include "ui/help/uitlegkiwo.h"

#include "core/data/dataerror.h"
#include "core/help/helptopics.h"
#include "core/help/manualfile.h"
#include "core/report/reportpainter.h"
#include "core/settings/appstate.h"
#include "ui/widgets/confirm.h"
#include "ui/widgets/errorbox.h"
#include "ui/widgets/richtexteditor.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>

namespace {

// Background colour handed to the editor.
const QColor kBackground(251, 249, 249);
// Height in pixels below which the window is made as tall as the screen's available area.
constexpr int kLowestDesktop = 700;

} // namespace

TForm37::TForm37(const AppState& state, QWidget* parent)
    : QMainWindow(parent)
    , state_(state)
    , editor_(new RichTextEditor(kBackground, this)) {
    setObjectName(QStringLiteral("Form37"));
    setWindowTitle(QStringLiteral("Uitleg KIWO+"));
    // The program ends when its main screen closes, also while the manual is open beside it.
    setAttribute(Qt::WA_QuitOnClose, false);
    editor_->setObjectName(QStringLiteral("RichEdit1"));
    setCentralWidget(editor_);
    buildFilesMenu();
    // Menus appear in the order they are added: "Files", the format menu, then "Zoeken".
    RichTextEditor::addFormatMenu(*menuBar(), *editor_);
    buildSearchMenu();
    // Example: with an available height of 600, the window becomes 760 by 600 instead of 760 by
    // 640.
    resize(760, 640);
    if (const QScreen* screen = QGuiApplication::primaryScreen();
        screen && screen->availableGeometry().height() < kLowestDesktop) {
        resize(width(), screen->availableGeometry().height());
    }
}

void TForm37::buildFilesMenu() {
    QMenu* files = menuBar()->addMenu(QStringLiteral("Files"));
    files->setObjectName(QStringLiteral("Files"));
    files->addAction(QStringLiteral("Opslaan"), this, &TForm37::save);
    files->addAction(QStringLiteral("Afdrukken"), this, &TForm37::print);
    files->addAction(QStringLiteral("Sluiten"), this, &TForm37::close);
}

void TForm37::buildSearchMenu() {
    QMenu* search = menuBar()->addMenu(QStringLiteral("Zoeken"));
    search->setObjectName(QStringLiteral("Zoeken"));
    for (const help::SearchMenu& group : help::searchMenus()) {
        QMenu* sub = search->addMenu(group.caption);
        for (const help::SearchItem& item : group.items) {
            // The topic is captured by value, so each action keeps its own topic.
            sub->addAction(item.caption, this, [this, topic = item.topic] {
                helpTopic_ = topic;
                Vindtekst();
            });
        }
    }
}

void TForm37::openHelp(const QString& topic) {
    helpTopic_ = topic;
    // When the user declines, the edited text stays, and the window is still shown and the jump
    // still made.
    if (!editor_->document()->isModified() ||
        askConfirmation(this, QStringLiteral("De handleiding is gewijzigd en niet opgeslagen. "
                                             "Wijzigingen weggooien en opnieuw inlezen?"))) {
        readManual();
    }
    show();
    raise();
    activateWindow();
    // With an empty topic the view keeps its position.
    if (!helpTopic_.isEmpty()) {
        Vindtekst();
    }
}

void TForm37::readManual() {
    // manualPath_ takes the path help::manualToRead returns, also when reading it then fails.
    manualPath_ = help::manualToRead(state_.helpFilePath);
    const QString problem = help::loadManual(manualPath_, *editor_->document());
    if (!problem.isEmpty()) {
        // The problem text replaces the manual. Clearing the modified flag afterwards keeps it
        // from counting as an edit that save() would write or openHelp() would ask about.
        editor_->setPlainText(problem);
    }
    editor_->document()->setModified(false);
    statusBar()->clearMessage();
}

void TForm37::Vindtekst() {
    // The whole text is laid out first, so that its end is the real end.
    editor_->document()->documentLayout()->documentSize();
    QScrollBar* scroll = editor_->verticalScrollBar();
    // Scrolling to the end first makes ensureCursorVisible() scroll up to the heading, which
    // leaves the heading at the top of the view.
    scroll->setValue(scroll->maximum());
    const QTextCursor found = help::findTopic(*editor_->document(), helpTopic_);
    if (found.isNull()) {
        return;
    }
    QTextCursor caret = found;
    // The caret is collapsed to the start of the match, so the heading is not left selected.
    caret.setPosition(found.selectionStart());
    editor_->setFocus();
    editor_->setTextCursor(caret);
    editor_->ensureCursorVisible();
}

void TForm37::save() {
    if (!editor_->document()->isModified()) {
        return;
    }
    try {
        // manualPath_ changes only when saving succeeds. On a DataError the modified flag stays
        // set, so a later save tries again.
        manualPath_ = help::saveManual(*editor_->document());
    } catch (const DataError& error) {
        showError(this, error.message());
        return;
    }
    editor_->document()->setModified(false);
    statusBar()->showMessage(
        QStringLiteral("Opgeslagen in %1").arg(QDir::toNativeSeparators(manualPath_)));
}

void TForm37::print() {
    const std::vector<report::Page> pages = help::manualPages(*editor_->document());
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(manualPath_);
    // The page layout comes from the first page; with no pages the printer keeps its default
    // layout.
    if (!pages.empty()) {
        printer.setPageLayout(report::pageLayoutOf(pages.front()));
    }
    QPrintDialog dialog(&printer, this);
    // Only the whole text can be printed, so selection and page-range choices are turned off in
    // the dialog.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        // The message names the PDF file for PDF output and the printer name otherwise.
        const QString target = printer.outputFormat() == QPrinter::PdfFormat
                                   ? QDir::toNativeSeparators(printer.outputFileName())
                                   : printer.printerName();
        showError(this,
                  QStringLiteral("De handleiding kan niet worden afgedrukt naar %1.").arg(target));
        return;
    }
    report::paintPages(painter, printer, pages);
    painter.end();
}

void TForm37::closeEvent(QCloseEvent* event) {
    // The topic is emptied so that helpTopic() reads empty once the viewer is closed.
    helpTopic_.clear();
    QMainWindow::closeEvent(event);
}
