#pragma once

#include <QStringList>
#include <optional>

// The users who may log in: every user who is not blocked. Throws DbError.
QStringList activeUserNames();

// The key of the first active user with this name and this exact password;
// nothing when none matches. Throws DbError.
std::optional<int> findActiveUser(const QString &name, const QString &password);

// The login's rule: three wrong attempts end the login.
class LoginAttempts
{
public:
    static constexpr int allowed = 3;
    enum class Outcome { LoggedIn, Refused, NoMoreAttempts };
    struct Result
    {
        Outcome outcome = Outcome::Refused;
        int userKey = 0; // when logged in
    };
    // The name is compared without its surrounding blanks. Throws DbError (the
    // attempt is then not counted).
    Result attempt(const QString &name, const QString &password);

private:
    int m_failed = 0;
};
