#pragma once

#include <QStringList>
#include <cstdint>

// The ticket numbering is held by one station at a time (the numbering row,
// and the places of the queue in front of it): a turn is a lease. A healthy
// validation holds it for milliseconds; a station that froze while holding it
// (a process stopped, a machine asleep, a virtual machine stalled) would hold
// it as long as it stays frozen, and every till would wait. So a station that
// has waited longer than the bound ends, through the server's monitoring
// tables, the attachment that has held the turn longer than the bound: the
// server rolls its transaction back, the others go on, and the frozen station
// finds its link cut when it wakes (nothing of its validation written).
namespace TurnLease {

inline constexpr int boundMs = 3000;

// While one lives, the calling thread waits for the turn or holds it; past
// the bound, the stale holders are ended (see endStaleHolders), every half
// second until it is destroyed. Cheap when the turn comes in time.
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

// Ends the attachments that have held the numbering row longer than the bound,
// or, when none has, those that have held the head of the queue longer than
// the bound. Returns what was ended, one line each, as written to the log.
// Throws DbError.
QStringList endStaleHolders(int bound = boundMs);

} // namespace TurnLease
