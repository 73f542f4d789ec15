#pragma once

#include "core/mail/mailing.h"
#include "ui/correspondence/templateeditor.h"

class MailStatusPanels;
class QLineEdit;
class TDataModule1;
class TForm24;

// "Bewerken e-mail": the e-mail editor. "E-mailen" sends every member the "Mailing" screen's
// filter lets through, with "@" in the address, a personal plain-text copy of the text, each
// over a connection of its own, step by step in the status panels; every accepted message is
// logged and announced by a popup. The editor keeps the template throughout.
class TForm25 : public TemplateEditor {
    Q_OBJECT

public:
    TForm25(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

    QLineEdit* subject() const { return subject_; }
    MailStatusPanels* panels() const { return panels_; }
    TForm24* popup() const { return popup_; }
    MailingRun& run() { return run_; }

protected:
    void cleanUpOnClose() override;

private:
    QWidget* buildNotes();
    void sendMailing();
    void mailingEnded(const QString& error);

    TDataModule1& data_;
    AppState& state_;
    QLineEdit* subject_;
    MailStatusPanels* panels_;
    TForm24* popup_;
    MailingRun run_;
};
