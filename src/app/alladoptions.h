#pragma once

// Adds every subsystem's adoptions (LayoutUpgrade::addAdoption): the work on the rows of an older
// database that an upgrade of its layout does for the layers above the data layer, in the
// upgrade's one transaction. Called at start-up before the database is opened.
void registerAllAdoptions();
