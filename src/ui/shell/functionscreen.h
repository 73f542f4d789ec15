#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

class QPushButton;

// The frame of every function screen: a window of its own that opens centred on the main screen
// in its place and brings it back when it closes, checks its enable rule every 500 ms while it
// is shown, builds its "Help" and "Sluit venster" buttons, and shows an engine error's own text.
class FunctionScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEnableIntervalMs = 500;

    explicit FunctionScreen(const QString& caption, QWidget* parent = nullptr);

    // Shows the screen centred on `mainScreen` and hides that; closing the screen shows it again.
    void openInPlaceOf(QWidget* mainScreen);

    // The chapter of the manual that "Help" opens.
    void setHelpTopic(const QString& topic) { helpTopic_ = topic; }
    const QString& helpTopic() const { return helpTopic_; }

signals:
    // "Help" was pressed: the manual is to be shown at `topic`.
    void helpRequested(const QString& topic);

protected:
    // "Help": asks for the manual at the screen's help topic.
    QPushButton* makeHelpButton(QWidget* parent,
                                const QString& objectName = QStringLiteral("Help"));
    // "Sluit venster": closes the screen.
    QPushButton* makeCloseButton(QWidget* parent,
                                 const QString& objectName = QStringLiteral("SluitVenster"));

    // Runs a step that reads or writes tables; an engine error is shown with its own text.
    // Returns whether the step completed.
    bool guarded(const std::function<void()>& step);

    // Brings the controls' enabled state up to date; runs every 500 ms while the screen is shown.
    virtual void updateControls() {}
    // Runs each time the program shows the screen, before the enable timer starts.
    virtual void prepareForShow() {}
    // Runs when the screen closes.
    virtual void cleanUpOnClose() {}

    // The enable rule runs before Tab moves the focus, so Tab reaches a button the last key
    // allowed without waiting for the timer.
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTimer enableTimer_;
    QPointer<QWidget> mainScreen_;
    QString helpTopic_;
};
