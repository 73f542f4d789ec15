#pragma once

#include "core/report/reportitems.h"

#include <QPageLayout>
#include <vector>

class QPagedPaintDevice;

// The one painter of laid-out pages: the preview, the printer and the PDF writer all draw
// through it.
namespace report {

// Draws a page into a painter whose device is a page of that size, origin at its top-left corner
// (a printer set to full-page mode, a PDF writer without margins).
void paintPage(QPainter& painter, const Page& page);

// Draws the pages one after another into an active painter on a paged device.
void paintPages(QPainter& painter, QPagedPaintDevice& device, const std::vector<Page>& pages);

// The paper of a page, without margins: the laid-out page carries its own.
QPageLayout pageLayoutOf(const Page& page);

// Writes the pages as a PDF file. False when it cannot be written; a file that was there
// before is then left as it was.
bool writePdf(const std::vector<Page>& pages, const QString& fileName, const QString& title);

} // namespace report
