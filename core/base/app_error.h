#pragma once

#include <QString>
#include <stdexcept>

// An error whose text is meant for the user: it stops the action in progress and
// is shown by the window's error report.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
