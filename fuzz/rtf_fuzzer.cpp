// Feeds arbitrary bytes to the RTF reader. A refusal must leave the document exactly as it was;
// RTF that loads is written back out, and that must load again to the same text. A crash, a
// sanitizer report or a broken invariant is a finding.
#include "core/rtf/rtf.h"

#include <QByteArray>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "rtf_fuzzer: %s\n", what);
        std::abort();
    }
}

QStringList blocks(const QTextDocument& document) {
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        texts << block.text();
    }
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument document;
    document.setPlainText(QStringLiteral("onveranderd"));
    if (!rtf::read(input, document).isEmpty()) {
        check(document.toPlainText() == QStringLiteral("onveranderd"),
              "a refused input changed the document");
        return 0;
    }
    QTextDocument again;
    check(rtf::read(rtf::write(document), again).isEmpty(), "our own RTF was refused");
    check(blocks(again) == blocks(document), "our own RTF read back to other text");
    return 0;
}
