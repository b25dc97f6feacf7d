#include "app/alladoptions.h"

#include "data/layoutupgrade.h"

void registerAllAdoptions()
{
    // Each subsystem adds its own here, in the order they should run (rooms before folio before
    // closing, as the layers lie): LayoutUpgrade::addAdoption({ name, function }). None yet.
}
