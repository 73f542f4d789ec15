/*
 * Shows a laid-out report in a window of its own and prints it or saves it as PDF. The
 * QPrintPreviewWidget draws nothing by itself: whenever it redraws it asks paintPreview, which
 * hands the pages to report::paintPages, the same call that print uses on the real printer. Saving
 * as PDF goes through report::writePdf from the page list instead. The window owns its QPrinter,
 * set to full page and to the first page's layout, so the preview and the print share one sheet
 * geometry. ReportPreviewer keeps at most one such window per report: open does nothing while it
 * is visible, and otherwise runs the producer and replaces the old window.
 */
#include "ui/preview/reportpreview.h"

#include "core/data/dataerror.h"
#include "core/report/reportpainter.h"
#include "ui/widgets/errorbox.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

ReportPreview::ReportPreview(std::vector<report::Page> pages, const QString& title,
                             const QString& fileName, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , pages_(std::move(pages))
    , title_(title)
    , fileName_(fileName)
    , printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setWindowTitle(QStringLiteral("Afdrukvoorbeeld - ") + title);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Each side takes 90% of the available screen but no more than 1000 pixels: on a 1920x1080
    // screen that gives 1728 and 972, so the window is 1000 by 972.
    resize(std::min(1000, screen.width() * 9 / 10), std::min(1000, screen.height() * 9 / 10));
    printer_->setFullPage(true);
    printer_->setDocName(title);
    // front() needs at least one page, so an empty report keeps the printer's default layout.
    if (!pages_.empty()) {
        printer_->setPageLayout(report::pageLayoutOf(pages_.front()));
    }
    view_ = new QPrintPreviewWidget(printer_.get(), this);
    view_->setObjectName(QStringLiteral("PreviewView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildToolBar());
    layout->addWidget(view_, 1);
    // paintRequested comes each time the widget lays out its pages; paintPreview then renders the
    // whole report onto the printer it passes.
    connect(view_, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::paintPreview);
    // previewChanged follows each regeneration, so the label shows the page count once the pages
    // are laid out.
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::updatePageLabel);
    view_->fitInView();
}

ReportPreview::~ReportPreview() = default;

QToolBar* ReportPreview::buildToolBar() {
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Adds a text-only action with an object name, so each button can be found by name, and runs
    // `slot` when it is triggered.
    const auto add = [bar](const QString& text, const char* name, auto slot) {
        QAction* action = bar->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        QObject::connect(action, &QAction::triggered, slot);
        return action;
    };
    add(QStringLiteral("Afdrukken..."), "Afdrukken", [this] { print(); });
    add(QStringLiteral("Opslaan als PDF..."), "OpslaanPdf", [this] { askAndSaveAsPdf(); });
    add(QStringLiteral("Sluiten"), "Sluiten", [this] { close(); });
    bar->addSeparator();
    // Going before the first page is held in range by showPage.
    add(QStringLiteral("Vorig blad"), "VorigBlad", [this] { showPage(currentPage() - 1); });
    pageLabel_ = new QLabel(bar);
    pageLabel_->setObjectName(QStringLiteral("BladNummer"));
    pageLabel_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(pageLabel_);
    add(QStringLiteral("Volgend blad"), "VolgendBlad", [this] { showPage(currentPage() + 1); });
    bar->addSeparator();
    add(QStringLiteral("Inzoomen"), "Inzoomen", [this] { view_->zoomIn(); });
    add(QStringLiteral("Uitzoomen"), "Uitzoomen", [this] { view_->zoomOut(); });
    add(QStringLiteral("Hele blad"), "HeleBlad", [this] { view_->fitInView(); });
    add(QStringLiteral("Bladbreedte"), "Bladbreedte", [this] { view_->fitToWidth(); });
    return bar;
}

int ReportPreview::currentPage() const {
    return view_->currentPage();
}

void ReportPreview::showPage(int page) {
    // Clamps to 1 through the page count, and the upper bound stays 1 for an empty report: with 5
    // pages, 6 becomes 5 and 0 becomes 1.
    view_->setCurrentPage(std::clamp(page, 1, std::max(1, int(pages_.size()))));
    updatePageLabel();
}

void ReportPreview::updatePageLabel() {
    // Reads e.g. "Blad 3 van 5" for the third of five pages.
    pageLabel_->setText(QStringLiteral("Blad %1 van %2").arg(currentPage()).arg(pages_.size()));
}

void ReportPreview::paintPreview(QPrinter* printer) {
    QPainter painter(printer);
    report::paintPages(painter, *printer, pages_);
}

void ReportPreview::print() {
    // The dialog edits printer_ itself, so the printer and options chosen stay with this window
    // for the next print.
    QPrintDialog dialog(printer_.get(), this);
    dialog.setWindowTitle(QStringLiteral("Afdrukken - ") + title_);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // Full page is set again after the dialog, so the sheet geometry matches what the preview
    // used.
    printer_->setFullPage(true);
    if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty()) {
        // No printer was chosen, only PDF output without a file: ask where it goes.
        askAndSaveAsPdf();
        return;
    }
    QPainter painter;
    // begin fails when the printer or the output file cannot be opened; the message names the PDF
    // file or the printer, whichever was the target.
    if (!painter.begin(printer_.get())) {
        const QString target = printer_->outputFormat() == QPrinter::PdfFormat
                                   ? QDir::toNativeSeparators(printer_->outputFileName())
                                   : printer_->printerName();
        QMessageBox::warning(
            this, QStringLiteral("Afdrukken"),
            QStringLiteral("Het rapport kan niet worden afgedrukt naar %1.").arg(target));
        return;
    }
    report::paintPages(painter, *printer_, pages_);
    painter.end();
}

void ReportPreview::askAndSaveAsPdf() {
    QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Opslaan als PDF"),
                                                    QDir::home().filePath(fileName_),
                                                    QStringLiteral("PDF-bestanden (*.pdf)"));
    if (fileName.isEmpty()) {
        return;
    }
    // A name typed without the extension gets it: "jaar" becomes "jaar.pdf", while "Jaar.PDF"
    // stays as it is.
    if (!fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        fileName += QLatin1String(".pdf");
    }
    saveAsPdf(fileName);
}

bool ReportPreview::saveAsPdf(const QString& fileName) {
    // The PDF is written from the page list, not through printer_, so options chosen in the print
    // dialog do not reach it.
    if (report::writePdf(pages_, fileName, title_)) {
        return true;
    }
    QMessageBox::warning(this, QStringLiteral("Opslaan als PDF"),
                         QStringLiteral("Het bestand %1 kan niet worden geschreven.")
                             .arg(QDir::toNativeSeparators(fileName)));
    return false;
}

// --- one preview per report ------------------------------------------------------------------

ReportPreviewer::ReportPreviewer(QString title, QString fileName, Producer produce)
    : title_(std::move(title))
    , fileName_(std::move(fileName))
    , produce_(std::move(produce)) {
}

// Busy only while the window exists and is shown; a closed window deletes itself and the QPointer
// then reads null.
bool ReportPreviewer::busy() const {
    return preview_ && preview_->isVisible();
}

void ReportPreviewer::open(QWidget* parent) {
    if (busy()) {
        return;
    }
    std::vector<report::Page> pages;
    // The producer runs before any new window exists, so a DataError leaves the earlier window, if
    // any, as it was; other exceptions pass through to the caller.
    try {
        pages = produce_();
    } catch (const DataError& error) {
        showError(parent, error.message());
        return;
    }
    // A window that still exists but is hidden is removed later by the event loop before the new
    // one takes its place.
    if (preview_) {
        preview_->deleteLater();
    }
    preview_ = new ReportPreview(std::move(pages), title_, fileName_, parent);
    // Closing deletes the window, which clears preview_ and so ends busy.
    preview_->setAttribute(Qt::WA_DeleteOnClose);
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
}
