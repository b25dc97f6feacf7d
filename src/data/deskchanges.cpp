/*
 * One process-wide DeskChanges object turns each announce() into its committed() signal.
 */
#include "data/deskchanges.h"

DeskChanges* DeskChanges::instance()
{
    static DeskChanges changes;
    return &changes;
}

void DeskChanges::announce() { emit instance()->committed(); }
