#include "core/correspondence/letterprint.h"

#include "core/correspondence/mailmerge.h"
#include "core/data/dbftable.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <memory>

namespace {

using report::BandReport;

// The room a letter has on the page under the header band.
double letterRoom(const BandReport& layout) {
    return report::a4(layout.orientation).height() - layout.margins.top() -
           layout.margins.bottom() - TQuickrepbrief::kHeaderHeight;
}

// Lays out the letter as the printer will: at a printer's resolution, over the band's width.
class MeasuredLetter {
public:
    static constexpr double kDpi = 1200.0;

    MeasuredLetter(const QTextDocument& letter, double widthMm)
        : device_(1, 1, QImage::Format_Mono)
        , document_(letter.clone()) {
        device_.setDotsPerMeterX(int(kDpi / 0.0254));
        device_.setDotsPerMeterY(int(kDpi / 0.0254));
        document_->documentLayout()->setPaintDevice(&device_);
        document_->setTextWidth(widthMm / 25.4 * kDpi);
    }

    QTextDocument& document() { return *document_; }
    double bottomMm(const QTextBlock& block) const {
        return document_->documentLayout()->blockBoundingRect(block).bottom() / kDpi * 25.4;
    }
    double topMm(const QTextBlock& block) const {
        return document_->documentLayout()->blockBoundingRect(block).top() / kDpi * 25.4;
    }

private:
    QImage device_;
    std::unique_ptr<QTextDocument> document_;
};

QString richText(QTextDocument& document, int from, int to) {
    QTextCursor cursor(&document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor.selection().toHtml();
}

} // namespace

TQuickrepbrief::TQuickrepbrief(report::ReportSettings settings)
    : settings_(std::move(settings)) {
}

QStringList TQuickrepbrief::pagesOfLetter(const QTextDocument& merged) {
    const BandReport layout;
    const double room = letterRoom(layout);
    MeasuredLetter letter(merged, report::bandWidth(layout));
    QTextDocument& document = letter.document();
    QStringList pieces;
    int pieceStart = 0;
    double pieceTop = 0.0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A paragraph that would run past the page starts the next one, unless it is the first
        // of its page (a paragraph longer than a page is cut off at the page's foot).
        if (block.position() > pieceStart && letter.bottomMm(block) - pieceTop > room) {
            pieces << richText(document, pieceStart, block.position() - 1);
            pieceStart = block.position();
            pieceTop = letter.topMm(block);
        }
    }
    pieces << richText(document, pieceStart, document.characterCount() - 1);
    return pieces;
}

std::vector<report::Page> TQuickrepbrief::pages(const QTextDocument& letter,
                                                const DbfTable& members) const {
    QStringList pieces;
    for (int row = 1; row <= members.recordCount(); ++row) {
        std::unique_ptr<QTextDocument> merged(letter.clone());
        mailmerge::merge(*merged, mailmerge::values(members.rowView(row)));
        pieces << pagesOfLetter(*merged);
    }
    BandReport layout;
    const double room = letterRoom(layout);
    const double width = report::bandWidth(layout);
    layout.pageHeader = [this](int) {
        report::Band band;
        band.height = kHeaderHeight;
        report::letterhead::addLogos(band, settings_, kRightLogoLeft);
        return band;
    };
    layout.rowCount = int(pieces.size());
    // Each band takes the whole room under the header, so every piece starts a page.
    layout.detail = [&pieces, room, width](int row) {
        report::Band band;
        band.height = room;
        band.add(report::RichTextItem{QRectF(0, 0, width, room), pieces[row]});
        return band;
    };
    return report::layOut(layout);
}
