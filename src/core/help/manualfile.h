#pragma once

#include "core/report/reportitems.h"

#include <QString>
#include <vector>

class QTextDocument;

// Where the manual is read from and saved to, and the manual laid out for printing.
//
// The manual that comes with the program, kiwouitleg.rtf, lies beside the executable in the
// build tree and in share/kiwo beside the bin folder of an installation. That folder is usually
// not writable, so the user's edits are saved as a copy in the user's data folder
// (~/.local/share/kiwo), which is read from then on.
namespace help {

inline constexpr const char* kManualName = "kiwouitleg.rtf";

// The manual that came with the program whose executable is at `programPath`: the first of the
// places it is installed that holds it, or the place beside the executable when none does.
QString installedManual(const QString& programPath);

// The user's own copy of the manual, which "Opslaan" writes.
QString userManual();

// The manual to show: the user's copy once there is one, otherwise the installed manual.
QString manualToRead(const QString& installed);

// Reads the RTF file into the document. Returns an empty text on success, or a Dutch message
// naming the file, leaving the document as it was.
QString loadManual(const QString& path, QTextDocument& document);

// Saves the document as RTF to the user's copy, replacing it whole and durably, and returns the
// path it was saved to. Throws DataError naming the file when it cannot be saved; an earlier
// copy is then left as it was.
QString saveManual(const QTextDocument& document);

// The whole document laid out on A4 pages with margins of 2 cm, for the printer and the PDF.
std::vector<report::Page> manualPages(const QTextDocument& document);

} // namespace help
