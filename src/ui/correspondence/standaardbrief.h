#pragma once

#include "ui/correspondence/templateeditor.h"
#include "ui/preview/reportpreview.h"

class TDataModule1;

// "Bewerken standaard brief": the letter editor. "Afdrukken" previews one merged letter per
// member the "Mailing" screen's filter lets through; the editor keeps the template.
class TForm19 : public TemplateEditor {
    Q_OBJECT
public:
    TForm19(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

    ReportPreviewer& preview() { return preview_; }

private:
    TDataModule1& data_;
    AppState& state_;
    ReportPreviewer preview_;
};
