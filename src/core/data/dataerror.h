#pragma once

#include <QString>
#include <stdexcept>

// An error of the table layer. Its text is Dutch and names the file it concerns, so that a
// screen can show it as it stands.
class DataError : public std::runtime_error {
public:
    explicit DataError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};
