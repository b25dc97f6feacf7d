#pragma once

#include "data/clock.h"
#include "frontdesk/staystore.h"

#include <algorithm>

// Checks the stay out as the screen would: the balance shown, settled in full (paid back when the
// guest is owed).
inline bool departure(const StayStore::Stay& stay, QString* error, const QString& method = QStringLiteral("Cash"))
{
    const std::optional<StayStore::CheckOutPlan> plan = StayStore::planCheckOut(stay, Clock::now(), {}, error);
    if (!plan)
        return false;
    StayStore::CheckOutRequest out;
    out.date = Clock::today();
    out.time = Clock::timeNow();
    out.stay = stay;
    out.balanceShown = plan->balance();
    out.settled = std::max(plan->balance(), -plan->balance());
    out.payMethod = method;
    return StayStore::checkOut(out, error);
}
