#pragma once

#include <QStringList>
#include <optional>

// The users who may log in: every user who is not blocked. Throws DbError.
QStringList activeUserNames();

// A login on the server, for the station this program records its events
// for (MoneyRecord::station()): the key of the user who may log in with this
// name and exactly this password, and then this program's connections act as
// him (Database::setLoginToken). Nothing when refused; waitSeconds is then
// the time the server still refuses that name after too many wrong
// passwords. Throws DbError.
struct ServerLogin
{
    std::optional<int> userKey;
    int waitSeconds = 0;
};
ServerLogin logInOnServer(const QString &name, const QString &password);
// The same, for its key alone.
inline std::optional<int> logInUser(const QString &name, const QString &password)
{
    return logInOnServer(name, password).userKey;
}

// The database owner's login as a user, without his password (the tools and
// the tests acting as a cashier): the stations' user may not. Throws DbError.
void logInAsOwner(int userKey);

// The login's rule: three wrong attempts end the login.
class LoginAttempts
{
public:
    static constexpr int allowed = 3;
    enum class Outcome { LoggedIn, Refused, Delayed, NoMoreAttempts };
    struct Result
    {
        Outcome outcome = Outcome::Refused;
        int userKey = 0; // when logged in
        int waitSeconds = 0; // when delayed
    };
    // The name is compared without its surrounding blanks. An attempt the
    // server delays (too many wrong passwords for that name) counts as a
    // wrong one. Throws DbError (the attempt is then not counted).
    Result attempt(const QString &name, const QString &password);

private:
    int m_failed = 0;
};
