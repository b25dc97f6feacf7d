/*
 * Turns the housekeeping checks into a yes or no for a sale or a check-in, telling or asking the
 * clerk on the way.
 */
#include "frontdesk/roomreadiness.h"

#include "data/clock.h"
#include "rooms/housekeepingstore.h"
#include "toolkit/messages.h"

namespace RoomReadiness
{

bool mayBeSold(const QString& roomNo, const Occupancy::Nights& nights)
{
    const QString refusal = HousekeepingStore::outOfOrderRefusal(roomNo, nights.first, nights.last);
    if (refusal.isEmpty())
        return true;
    Messages::inform(refusal);
    return false;
}

bool mayCheckIn(const QString& roomNo, const Occupancy::Nights& nights)
{
    if (!mayBeSold(roomNo, nights))
        return false;
    // The cleaning question is about today, not about the nights asked for.
    const QString question = HousekeepingStore::notCleanedQuestion(roomNo, Clock::today());
    return question.isEmpty() || Messages::askYesNoDefaultNo(question);
}

} // namespace RoomReadiness
