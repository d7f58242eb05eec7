/*
 * Keeps the one shared Handlinger in a function-local static, constructed empty on the first call,
 * so an installer that runs during static initialisation finds it ready.
 */
#include "employees/ui/FerieHandlinger.h"

namespace feriehandlinger
{

Handlinger& Installed()
{
    static Handlinger handlinger;
    return handlinger;
}

} // namespace feriehandlinger
