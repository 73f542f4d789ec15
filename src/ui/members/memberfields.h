#pragma once

#include <QWidget>
#include <map>

class QLabel;
class CodePageLineEdit;
class DbfTable;

// The edit fields of one member, bound to the member table: each shows its field of the current
// member (or of the member being added), and typing edits that member. Without one the fields are
// disabled, so typing never makes a member nobody asked for. Each field takes as many characters
// as its field in the table holds.
//
// Enter and Down move along a fixed chain of fields, Up back along it; in the last fields (the
// third remark and the characteristics) Enter and Down ask to store the member instead.
class MemberFields : public QWidget {
    Q_OBJECT
public:
    explicit MemberFields(DbfTable& members, QWidget* parent = nullptr);

    CodePageLineEdit* edit(const QString& field) const;
    // The warning under the bank account field, hidden unless it says something.
    QLabel* bankWarning() const { return bankWarning_; }

    // Shows the values of the current member (or of the member being added), empty without one.
    void load();

signals:
    void storeRequested();
    // The member's values changed by typing.
    void edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addRow(int row, const QString& label, const QStringList& fields);
    void addNumbered(int row, const QString& label, const QStringList& fields);
    CodePageLineEdit* makeEdit(const QString& field);
    void typed(const QString& field, const QString& text);
    void followChain(const QString& field, bool forward);
    void checkBankAccount();

    DbfTable& members_;
    std::map<QString, CodePageLineEdit*> edits_;
    QLabel* bankWarning_ = nullptr;
};
