#include "data/ui/CDialogRegistry.h"
#include "print/ui/CUdskriftPrintout.h"

namespace
{

// "&Printer...": the page set-up dialog; the choice holds for the printouts of this run.
constexpr int kPrinterSetup = 57606;

const bool kRegistered = RegisterDialog(
    kPrinterSetup, [](const DialogCall&, const SkaermKontekst&) {
    RunPrinterOpsaetning(nullptr);
});

} // namespace
