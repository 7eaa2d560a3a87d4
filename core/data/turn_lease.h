#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// The ticket numbering (the numbering row) is held by one station at a time:
// a turn is a lease. A healthy holder keeps it for its own statements only,
// milliseconds (what may wait on another program, a counter station's sale,
// is taken before the turn). A station that froze while holding it (a process
// stopped, a machine asleep, a virtual machine stalled) would hold it as long
// as it stays frozen, and every till would wait. So a station that has
// waited longer than the bound ends, through the server's monitoring tables,
// the connection of another process that has held the turn longer than the
// bound and runs nothing: the server rolls its transaction back, the others
// go on, and the frozen station finds its link cut when it wakes (nothing of
// its work written). A holder that runs a statement, or whose transaction
// ended meanwhile, is never ended; nor is a connection of this process.
namespace TurnLease {

inline constexpr int boundMs = 3000;

// While one lives, the calling thread waits for the turn or holds it; past
// the bound, frozen holders are looked for and ended every half second
// until it is destroyed. Cheap when the turn comes in time.
class Waiting
{
public:
    Waiting();
    ~Waiting();
    Waiting(const Waiting &) = delete;
    Waiting &operator=(const Waiting &) = delete;

private:
    std::uint64_t m_id;
};

// Stops the watching thread, after its sweep under way: called before the
// program's database state goes (at the application's end, and at exit).
void stopWatching();

// A connection of another process holding the turn, idle, past the bound.
struct FrozenHolder
{
    qint64 attachment = 0;
    qint64 transaction = 0;
    qint64 heldMs = 0;
    QString description; // address, program, pid
};
QList<FrozenHolder> frozenHolders(int bound = boundMs);

// Ends the holder's connection if, read again at this moment, the same
// transaction still holds the turn past the bound and runs nothing. Returns
// the line written to the log, or an empty text when spared. Throws DbError.
QString endIfStillFrozen(const FrozenHolder &holder, int bound = boundMs);

// Both, for every frozen holder: what was ended, one line each.
QStringList endFrozenHolders(int bound = boundMs);

} // namespace TurnLease
