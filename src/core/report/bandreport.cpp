/*
 * Lays bands out on A4 pages. Band collects items through chainable calls. layOut feeds every row
 * band, then the summary, to PageFiller. PageFiller opens each page with its header, column header
 * and footer, and shifts every band by the margins and its top into page coordinates, fitting text
 * items on the way.
 */
#include "core/report/bandreport.h"

#include "core/report/textfit.h"

#include <QPageSize>

namespace report {

Band& Band::text(const QRectF& rect, const QString& text, const TextStyle& style) {
    return add(TextItem{rect, text, style});
}

Band& Band::line(const QLineF& line, const QColor& colour, double width) {
    return add(LineItem{line, colour, width});
}

Band& Band::box(const QRectF& rect, const QColor& fill, const QColor& frame, double frameWidth) {
    return add(BoxItem{rect, fill, frame, frameWidth});
}

Band& Band::picture(const QRectF& rect, const QImage& image) {
    return add(PictureItem{rect, image});
}

Band& Band::add(Item item) {
    items.push_back(std::move(item));
    return *this;
}

QSizeF a4(QPageLayout::Orientation orientation) {
    // Millimetres of portrait A4, swapped for landscape.
    const QSizeF portrait = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Portrait ? portrait : portrait.transposed();
}

double bandWidth(const BandReport& report) {
    return a4(report.orientation).width() - report.margins.left() - report.margins.right();
}

namespace {

// Fills pages top to bottom, starting a new page when a band does not fit above the footer.
class PageFiller {
public:
    explicit PageFiller(const BandReport& report)
        : report_(report)
        , size_(a4(report.orientation)) {}

    void placeRow(int row) {
        Band band = report_.detail ? report_.detail(row) : Band();
        if (!report_.rowBackgrounds.empty()) {
            // Backgrounds cycle by row: with two colours, even rows get the first and odd rows the
            // second.
            const QColor& background =
                report_.rowBackgrounds[size_t(row) % report_.rowBackgrounds.size()];
            // The box goes ahead of the row's own items and spans the full band width.
            band.items.insert(
                band.items.begin(),
                BoxItem{QRectF(0, 0, bandWidth(report_), band.height), background, QColor(), 0.0});
        }
        placeFlowing(band);
    }

    void placeFlowing(const Band& band) {
        // A band that overflows moves to a new page, but not when the page holds only its headers.
        // A band taller than the free space is then placed anyway, instead of opening empty pages
        // without end.
        if (pages_.empty() || (y_ + band.height > limit_ && !pageHoldsOnlyHeaders())) {
            startPage();
        }
        place(band, y_);
        y_ += band.height;
    }

    std::vector<Page> finish() {
        // A report with no rows and no summary still yields one page with its headers and footer.
        if (pages_.empty()) {
            startPage();
        }
        return std::move(pages_);
    }

private:
    bool pageHoldsOnlyHeaders() const { return y_ == headersEnd_; }

    void startPage() {
        Page page;
        page.number = int(pages_.size()) + 1;
        page.size = size_;
        pages_.push_back(std::move(page));
        y_ = report_.margins.top();
        if (report_.pageHeader) {
            const Band header = report_.pageHeader(pages_.back().number);
            place(header, y_);
            y_ += header.height;
        }
        place(report_.columnHeader, y_);
        y_ += report_.columnHeader.height;
        headersEnd_ = y_;
        // The footer is placed at the limit, so flowing bands stop at the bottom margin less the
        // footer's height.
        limit_ = size_.height() - report_.margins.bottom();
        if (report_.pageFooter) {
            const Band footer = report_.pageFooter(pages_.back().number);
            limit_ -= footer.height;
            place(footer, limit_);
        }
    }

    void place(const Band& band, double top) {
        const QPointF offset(report_.margins.left(), top);
        std::vector<Item>& items = pages_.back().items;
        for (const Item& item : band.items) {
            // Moves each item by the left margin and the band's top; text items are then fitted to
            // their rectangles.
            Item moved = translated(item, offset);
            if (auto* text = std::get_if<TextItem>(&moved)) {
                moved = fitted(std::move(*text));
            }
            items.push_back(std::move(moved));
        }
    }

    const BandReport& report_;
    QSizeF size_;
    std::vector<Page> pages_;
    double y_ = 0.0;
    double headersEnd_ = 0.0;
    double limit_ = 0.0;
};

} // namespace

std::vector<Page> layOut(const BandReport& report) {
    PageFiller filler(report);
    for (int row = 0; row < report.rowCount; ++row) {
        filler.placeRow(row);
    }
    // The summary is placed only when it has height or items, and it flows after the last row like
    // any other band.
    if (report.summary.height > 0 || !report.summary.items.empty()) {
        filler.placeFlowing(report.summary);
    }
    return filler.finish();
}

} // namespace report
