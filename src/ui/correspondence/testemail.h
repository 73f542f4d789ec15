#pragma once

#include "core/mail/smtpclient.h"
#include "core/settings/settingsfiles.h"
#include "ui/shell/functionscreen.h"

#include <vector>

class MailStatusPanels;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
struct AppState;

// "Test e-mail instellingen": the mail settings tried step by step ("Verbind", "Verstuur",
// "Verbreek") against the server, each step shown in its status panel. Writes nothing to the
// mail log; the settings typed here are stored when the screen closes.
class TForm36 : public FunctionScreen {
    Q_OBJECT

public:
    explicit TForm36(AppState& state, QWidget* parent = nullptr);

    enum Box { Address, SenderName, Server, Account, Port, User };
    QLineEdit* settingBox(Box box) const { return settingBoxes_[static_cast<std::size_t>(box)]; }
    QComboBox* security() const { return security_; }
    QLineEdit* recipient() const { return recipient_; }
    QLineEdit* subject() const { return subject_; }
    QPlainTextEdit* body() const { return body_; }
    MailStatusPanels* panels() const { return panels_; }
    SmtpClient& client() { return client_; }

protected:
    void prepareForShow() override;
    void cleanUpOnClose() override;

private:
    QWidget* buildSettings();
    QWidget* buildTest();
    QWidget* buildSteps();
    void takeSettings();
    void connectToServer();
    void sendTest();
    void disconnectFromServer();
    void refused(const QString& message);

    AppState& state_;
    SettingsRecord settings_;
    mail::ExtraSettings extra_;
    SmtpClient client_;
    std::vector<QLineEdit*> settingBoxes_;
    QComboBox* security_;
    QLineEdit* recipient_;
    QLineEdit* subject_;
    QPlainTextEdit* body_;
    MailStatusPanels* panels_;
};
