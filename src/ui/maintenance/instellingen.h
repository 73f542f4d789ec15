#pragma once

#include "core/maintenance/administrationswitch.h"
#include "core/maintenance/mailaccount.h"
#include "ui/shell/functionscreen.h"

#include <QImage>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class TDataModule1;
struct AppState;

// "Instellingen": the settings of the current administration (logo and its printing, mail
// sender and server, decimal comma, first month, association name, the IBANs of the bank
// accounts), saved whenever the screen closes, and the choice of administration.
class TForm21 : public FunctionScreen {
    Q_OBJECT
public:
    TForm21(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

    enum Box { Address, SenderName, Server, Account, Port };
    QLineEdit* mailBox(Box box) const { return mailBoxes_[static_cast<std::size_t>(box)]; }
    QLineEdit* associationName() const { return associationName_; }
    QComboBox* mailSecurity() const { return mailSecurity_; }
    QLineEdit* mailUser() const { return mailUser_; }
    QCheckBox* printLogo() const { return printLogo_; }
    QCheckBox* printLogoLeft() const { return printLogoLeft_; }
    QCheckBox* printLogoRight() const { return printLogoRight_; }
    QCheckBox* decimalComma() const { return decimalComma_; }
    QComboBox* firstMonth() const { return firstMonth_; }
    QButtonGroup* administrations() const { return administrations_; }
    QPushButton* chooseButton() const { return choose_; }
    QLabel* currentLogo() const { return currentLogo_; }
    QLabel* newLogo() const { return newLogo_; }
    const QString& logoExtension() const { return logoExtension_; }

    // Saves what the screen shows into the current administration; false, with the reason
    // shown, when a file cannot be written.
    bool save();

signals:
    // "Test E-mail instelling", after the settings were saved: the test screen is to open.
    void mailTestRequested();

protected:
    void prepareForShow() override;
    void cleanUpOnClose() override;

private:
    QWidget* buildLogo();
    QWidget* buildAdministrations();
    QWidget* buildOptions();
    QWidget* buildMail();
    QWidget* buildIbans();
    void addMailBox(QGridLayout* grid, int row, const QString& label, int length,
                    const QStringList& explanation);
    void showSettings(const administrationswitch::Settings& settings);
    void showLogo(QLabel* frame, const QImage& picture);
    void selectCurrentAdministration();
    void loadLogo();
    void transferLogo();
    void fetchMailAccount();
    void chooseAdministration();

    TDataModule1& data_;
    AppState& state_;
    administrationswitch::Settings settings_;
    QLabel* title_;
    QLabel* currentLogo_;
    QLabel* newLogo_;
    QImage chosenLogo_;
    QString chosenLogoFile_;
    QString logoExtension_;
    QButtonGroup* administrations_;
    QPushButton* choose_;
    QCheckBox* printLogo_;
    QCheckBox* printLogoLeft_;
    QCheckBox* printLogoRight_;
    QCheckBox* decimalComma_;
    QComboBox* firstMonth_;
    QLineEdit* associationName_;
    std::vector<QLineEdit*> mailBoxes_;
    QComboBox* mailSecurity_;
    QLineEdit* mailUser_;
    std::vector<QLineEdit*> ibanBoxes_;
    std::optional<MailAccount> foundAccount_;
};
