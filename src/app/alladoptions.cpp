#include "app/alladoptions.h"

#include "data/layoutupgrade.h"
#include "frontdesk/staystore.h"

void registerAllAdoptions()
{
    // Each subsystem adds its own here, in the order they should run (rooms before folio before
    // closing, as the layers lie): LayoutUpgrade::addAdoption({ name, function }).
    LayoutUpgrade::addAdoption({ QStringLiteral("the folios of the stays in house"),
        [](QString* error) { return StayStore::adoptStaysInHouse(error); } });
}
