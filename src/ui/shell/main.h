#pragma once

#include "core/shell/showsequence.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <map>

class QLabel;
class QLineEdit;
class QPushButton;
class TDataModule1;
struct AppState;
struct SpecialDays;

// The main screen: the menu of every function, and the state of the administration at a
// glance. Each time it becomes visible it runs the show sequence.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Every button of the menu, in the order of their columns.
    enum class Function {
        Inkomsten,
        VerwerkenTeOntvangen,
        Uitgaven,
        VerwerkenTeBetalen,
        Kruisposten,
        InkoopInvesteringen,
        Bankafschrift,
        OverzichtTeOntvangen,
        OverzichtTeBetalen,
        Balans,
        WinstVerlies,
        RekeningOverzicht,
        Journaalmutaties,
        Grafiek1,
        Grafiek2,
        Backup,
        Restore,
        Begroting,
        BegrotingVoortgang,
        Afschrijvingen,
        JaarAfsluiten,
        InvoerLeden,
        Contributies,
        Mailing,
        Rekeningen,
        StartBalans,
        SchoneLei,
        Instellingen,
        Help,
    };

    TForm1(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

    // Makes a button do its work; until then it is disabled with "Nog niet beschikbaar".
    void setAction(Function function, std::function<void()> action);
    QPushButton* button(Function function) const;

    // The date the emblem rule looks at; today unless a test says otherwise.
    void setToday(QDate today) { today_ = today; }
    const MainScreenStatus& status() const { return status_; }

    static const QString kNotYetAvailable;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ButtonPlace {
        Function function;
        const char* caption;
        int column;
        int slot;
    };
    static const std::vector<ButtonPlace>& buttonPlaces();

    void buildColumns();
    void buildLogoArea();
    void buildSpecialDays(const SpecialDays& days);
    void buildPrintYear();
    void buildStatusBar();
    void buildTopRightButtons();
    QPushButton* makeButton(Function function, const QString& caption, QWidget* parent);
    void runCreateSequence();
    void refresh();
    void applyStatus();
    void showEmblem(Emblem emblem);
    void toggleAssociationLogo();
    void toggleLogoTransparency();
    void stopProgramma();

    TDataModule1& data_;
    AppState& state_;
    QDate today_;
    MainScreenStatus status_;
    std::map<Function, QPushButton*> buttons_;
    std::map<Emblem, QLabel*> emblems_;
    QLabel* associationLogo_ = nullptr;
    bool logoTransparent_ = false;
    QLabel* ledgerLabel_ = nullptr;
    QLabel* restoreAdvice_ = nullptr;
    QLineEdit* printYear_ = nullptr;
    QLabel* directoryPanel_ = nullptr;
    QLabel* journalNumberPanel_ = nullptr;
    QWidget* statusBar_ = nullptr;
};
