// Compiled into every screen test: each TestDatabase also answers message boxes from the test,
// keeps modal screens from blocking and captures printing and started programs.

#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/printing.h"
#include "toolkit/programs.h"

namespace
{

const bool kRegistered = [] {
    TestDatabase::setScreenTestMode(
        [] {
            Messages::setTestMode(true);
            Forms::setModalBlocking(false);
            Programs::setLauncher([](const QString&) { return false; });
            Printing::setTestSink([](const Printing::Job&) {});
        },
        [] {
            Forms::unloadAll();
            Messages::setTestMode(false);
            Programs::resetLauncher();
            Printing::resetTestSink();
        });
    return true;
}();

} // namespace
