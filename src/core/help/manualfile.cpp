/*
 * Finds, loads, saves and paginates the program's manual. The installed file and the user's copy
 * are two separate paths: reading prefers the user's copy once it exists, and saving writes only
 * that copy. For printing, a clone of the document is laid out in points and cut into A4 pages.
 * Each page's drawing callback shares that clone, so the pages can be drawn after manualPages
 * returns and stay the same when the caller's document changes.
 */
#include "core/help/manualfile.h"

#include "core/data/dataerror.h"
#include "core/data/filereplace.h"
#include "core/rtf/rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTextDocument>
#include <memory>

namespace help {

namespace {

// Page size and margins are in millimetres, the unit the pages' sizes and item rectangles are
// given in below.
constexpr QSizeF kA4{210.0, 297.0}; // mm
constexpr double kMargin = 20.0;    // mm
// The unit the printed document is laid out in: points, so its fonts keep their sizes.
constexpr double kPointsPerMm = 72.0 / 25.4;

// A copy of the document laid out on a device of 72 dots per inch, so that one unit of its
// layout is one point whatever screen or printer the program runs with.
struct PointLayout {
    // The 1×1 image is never drawn on. It only supplies the 72 dpi resolution the layout measures
    // with.
    QImage device{1, 1, QImage::Format_RGB32};
    std::unique_ptr<QTextDocument> document;

    // Clones the document, so the caller's own layout and paint device stay as they were.
    explicit PointLayout(const QTextDocument& original)
        : document(original.clone()) {
        // 72 dots per inch is 72 / 0.0254 ≈ 2834.6 dots per metre, rounded to 2835 because QImage
        // takes whole numbers.
        const int dotsPerMetre = qRound(72.0 / 0.0254);
        device.setDotsPerMeterX(dotsPerMetre);
        device.setDotsPerMeterY(dotsPerMetre);
        document->documentLayout()->setPaintDevice(&device);
    }
};

} // namespace

QString installedManual(const QString& programPath) {
    const QDir programFolder = QFileInfo(programPath).absoluteDir();
    const QString name = QString::fromLatin1(kManualName);
    // Tried in order: beside the executable, then share/kiwo beside the installation's bin folder,
    // then the system data folders. locate returns an empty text when none of those holds the
    // file, and the loop skips it.
    const QStringList places{
        programFolder.filePath(name),
        programFolder.filePath(QStringLiteral("../share/kiwo/") + name),
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("kiwo/") + name),
    };
    for (const QString& place : places) {
        if (!place.isEmpty() && QFileInfo(place).isFile()) {
            return QDir::cleanPath(place);
        }
    }
    // When no place holds the manual, the path beside the executable is returned, and loadManual
    // then names it in its not-found message.
    return places.front();
}

QString userManual() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/kiwo/") + QString::fromLatin1(kManualName);
}

QString manualToRead(const QString& installed) {
    const QString own = userManual();
    // Once saveManual has written a copy, that copy wins over the installed manual on every later
    // read.
    return QFileInfo(own).isFile() ? own : installed;
}

QString loadManual(const QString& path, QTextDocument& document) {
    QFile file(path);
    // Existence is checked apart from opening, so a missing file and an unreadable one give
    // different messages.
    if (!file.exists()) {
        return QStringLiteral("De handleiding %1 is niet gevonden.")
            .arg(QDir::toNativeSeparators(path));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("De handleiding %1 kan niet worden gelezen: %2.")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    }
    // rtf::read reports a parse failure as a non-empty text, which is added to the message.
    const QString error = rtf::read(file.readAll(), document);
    if (!error.isEmpty()) {
        return QStringLiteral("De handleiding %1 kan niet worden gelezen. %2")
            .arg(QDir::toNativeSeparators(path), error);
    }
    return {};
}

QString saveManual(const QTextDocument& document) {
    const QString path = userManual();
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
    // throws here.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        throw DataError(QStringLiteral("De map %1 kan niet worden gemaakt.")
                            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    }
    replaceFileDurably(path, rtf::write(document));
    return path;
}

std::vector<report::Page> manualPages(const QTextDocument& document) {
    // The printable area is 210−40 by 297−40, which is 170 × 257 mm.
    const QSizeF body(kA4.width() - 2 * kMargin, kA4.height() - 2 * kMargin);
    // Held by a shared_ptr because every page's render callback keeps a copy of it. The laid-out
    // clone therefore lives as long as the last page.
    const auto laidOut = std::make_shared<PointLayout>(document);
    // In points the page is about 481.9 × 728.5. The document breaks into pages at that height,
    // and pageCount below counts them.
    laidOut->document->setPageSize(body * kPointsPerMm);
    std::vector<report::Page> pages;
    for (int index = 0; index < laidOut->document->pageCount(); ++index) {
        report::Page page;
        page.number = index + 1;
        page.size = kA4;
        // Draws one page by taking the band of the continuous layout that starts at index × page
        // height and is one page high, then scaling it into rect. For the third page (index 2) the
        // band starts at 2 × 728.5 = 1457 points.
        const auto render = [laidOut, index](QPainter& painter, const QRectF& rect) {
            const QSizeF size = laidOut->document->pageSize();
            const QRectF shown(QPointF(0, index * size.height()), size);
            painter.translate(rect.topLeft());
            painter.scale(rect.width() / size.width(), rect.height() / size.height());
            painter.translate(-shown.topLeft());
            laidOut->document->drawContents(&painter, shown);
        };
        // The item fills the page inside the 20 mm margins.
        page.items.push_back(report::ChartItem{QRectF(QPointF(kMargin, kMargin), body),
                                               QStringLiteral("Handleiding"), render});
        pages.push_back(std::move(page));
    }
    return pages;
}

} // namespace help
