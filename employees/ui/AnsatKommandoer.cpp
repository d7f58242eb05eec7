#include "employees/ui/AnsatKommandoer.h"

#include "data/ui/CDialogRegistry.h"

#include <map>
#include <utility>

namespace
{

std::map<AnsatKommando, AnsatKommandoFunktion>& Kommandoer()
{
    static std::map<AnsatKommando, AnsatKommandoFunktion> kommandoer;
    return kommandoer;
}

} // namespace

bool SetAnsatKommando(AnsatKommando kommando, AnsatKommandoFunktion funktion)
{
    Kommandoer()[kommando] = std::move(funktion);
    return true;
}

bool HasAnsatKommando(AnsatKommando kommando)
{
    const auto it = Kommandoer().find(kommando);
    return it != Kommandoer().end() && it->second;
}

AnsatKommandoFunktion GetAnsatKommando(AnsatKommando kommando)
{
    const auto it = Kommandoer().find(kommando);
    return it != Kommandoer().end() ? it->second : AnsatKommandoFunktion();
}

void RunAnsatKommando(AnsatKommando kommando, const AnsatValg& valg)
{
    const auto it = Kommandoer().find(kommando);
    if (it == Kommandoer().end() || !it->second)
    {
        ShowNotAvailable();
        return;
    }
    it->second(valg);
}
