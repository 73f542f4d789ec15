/*
 * Draws laid-out pages onto any paint device. ItemPainter turns each item's millimetres into
 * device units using the device's logical resolution. paintPage applies it to every item through
 * std::visit. paintPages adds page breaks and switches the page layout when a page's paper differs
 * from the last. writePdf feeds the pages to a 1200 dpi QPdfWriter that writes through a
 * QSaveFile.
 */
#include "core/report/reportpainter.h"

#include "core/report/textfit.h"

#include <QAbstractTextDocumentLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace report {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr int kPdfDpi = 1200;

// Draws items given in millimetres onto the painter's device, at the device's resolution.
class ItemPainter {
public:
    // Device units per millimetre: at 1200 dpi that is 1200 / 25.4, about 47.2. X and y are kept
    // apart for devices whose resolutions differ.
    explicit ItemPainter(QPainter& painter)
        : painter_(painter)
        , scaleX_(painter.device()->logicalDpiX() / kMillimetresPerInch)
        , scaleY_(painter.device()->logicalDpiY() / kMillimetresPerInch) {}

    void operator()(const TextItem& item) const {
        painter_.setFont(fontOf(item.style));
        painter_.setPen(item.style.colour);
        painter_.drawText(device(item.rect), int(item.style.alignment) | Qt::TextSingleLine,
                          item.text);
    }

    void operator()(const LineItem& item) const {
        QPen linePen = pen(item.colour, item.width);
        // The pen style is set after pen() has set the width and the flat cap. Flat caps end the
        // line exactly at its endpoints.
        linePen.setStyle(item.style);
        painter_.setPen(linePen);
        painter_.drawLine(QLineF(device(item.line.p1()), device(item.line.p2())));
    }

    void operator()(const BoxItem& item) const {
        const QRectF rect = device(item.rect);
        if (item.fill.isValid()) {
            painter_.fillRect(rect, item.fill);
        }
        if (item.frame.isValid()) {
            painter_.setPen(pen(item.frame, item.frameWidth));
            // Clearing the brush keeps the frame from being filled with a brush left over from
            // earlier drawing.
            painter_.setBrush(Qt::NoBrush);
            painter_.drawRect(rect);
        }
    }

    void operator()(const PictureItem& item) const {
        if (!item.image.isNull()) {
            painter_.drawImage(device(item.rect), item.image);
        }
    }

    void operator()(const ChartItem& item) const {
        if (item.render) {
            // Save and restore keep the chart's changes to pen, font and transform from reaching
            // the items drawn after it.
            painter_.save();
            item.render(painter_, device(item.rect));
            painter_.restore();
        }
    }

    void operator()(const RichTextItem& item) const {
        const QRectF rect = device(item.rect);
        QTextDocument document;
        // With the painter's device set, the text is measured at the device's resolution, so line
        // wrapping at the rectangle's width matches what is drawn. Content below the rectangle's
        // height is clipped by drawContents.
        document.documentLayout()->setPaintDevice(painter_.device());
        document.setHtml(item.html);
        document.setTextWidth(rect.width());
        painter_.save();
        painter_.translate(rect.topLeft());
        document.drawContents(&painter_, QRectF(QPointF(0, 0), rect.size()));
        painter_.restore();
    }

private:
    QPointF device(QPointF mm) const { return QPointF(mm.x() * scaleX_, mm.y() * scaleY_); }
    QRectF device(const QRectF& mm) const {
        return QRectF(device(mm.topLeft()), device(mm.bottomRight()));
    }
    QPen pen(const QColor& colour, double widthMm) const {
        QPen pen(colour);
        // Pen widths are scaled horizontally only, the same in every direction.
        pen.setWidthF(widthMm * scaleX_);
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    }

    QPainter& painter_;
    double scaleX_;
    double scaleY_;
};

} // namespace

void paintPage(QPainter& painter, const Page& page) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const ItemPainter draw(painter);
    for (const Item& item : page.items) {
        std::visit(draw, item);
    }
    painter.restore();
}

void paintPages(QPainter& painter, QPagedPaintDevice& device, const std::vector<Page>& pages) {
    for (size_t i = 0; i < pages.size(); ++i) {
        // The first page uses the layout already set on the device. A later page changes the
        // layout, before newPage(), only when it differs from the current one.
        if (i > 0) {
            const QPageLayout layout = pageLayoutOf(pages[i]);
            if (!device.pageLayout().isEquivalentTo(layout)) {
                device.setPageLayout(layout);
            }
            device.newPage();
        }
        paintPage(painter, pages[i]);
    }
}

QPageLayout pageLayoutOf(const Page& page) {
    // A page wider than it is tall counts as landscape, and QPageSize gets the portrait
    // dimensions. Example: 297×210 mm becomes a 210×297 page in landscape.
    const bool landscape = page.size.width() > page.size.height();
    const QSizeF portrait = landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool writePdf(const std::vector<Page>& pages, const QString& fileName, const QString& title) {
    // With no pages, nothing is opened and the target file is left alone.
    if (pages.empty()) {
        return false;
    }
    // Written beside the target and renamed when complete: an existing file is replaced whole
    // or left as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfDpi);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("kiwo"));
        writer.setPageLayout(pageLayoutOf(pages.front()));
        QPainter painter;
        if (painter.begin(&writer)) {
            paintPages(painter, writer, pages);
            // painted is true only when begin() and end() both succeeded.
            painted = painter.end();
        }
    }
    if (!painted) {
        file.cancelWriting();
        return false;
    }
    // A failed commit also returns false.
    return file.commit();
}

} // namespace report
