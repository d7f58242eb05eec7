// The company list's web-export button runs the bookkeeping subsystem's export.

#include "bookkeeping/CWebEksport.h"
#include "companies/ui/CVirView.h"

namespace
{
const bool kInstalled = CVirView::SetWebEksport(
    [](CLoenDatabase* db, CSettings& settings, const std::string& seNr, const std::string& path) {
        CWebEksport(db, settings).Run(seNr, path);
    });
} // namespace
