#pragma once

#include "pay/CPeriodeKontrol.h"

#include <string>
#include <vector>

namespace testsupport
{

/// Period dialogs that accept every change list and show nothing.
class CIngenDialoger : public IPeriodeDialoger
{
public:
    bool ShowAendringer(const CMedarbejderData&, const CAendringsLinjer&, bool) override
    {
        return true;
    }
    void ShowNyLoenperiode(const std::string&, const std::vector<std::string>&,
                           const Loenperiode&) override
    {
    }
};

} // namespace testsupport
