#pragma once

#include "data/TabelRegister.h"

#include <optional>
#include <string>
#include <utility>

namespace testsupport
{

/// Registers a test's table while it lives and leaves the table register as it found it:
/// an earlier registration of the name comes back in its place, a new name goes again.
class CTabelRegistrering
{
public:
    explicit CTabelRegistrering(data::tabelregister::Tabel tabel) : m_navn(tabel.navn)
    {
        if (const data::tabelregister::Tabel* foer = data::tabelregister::Find(m_navn))
            m_foer = *foer;
        data::tabelregister::Registrer(std::move(tabel));
    }
    ~CTabelRegistrering()
    {
        if (m_foer)
            data::tabelregister::Registrer(std::move(*m_foer));
        else
            data::tabelregister::Afregistrer(m_navn);
    }
    CTabelRegistrering(const CTabelRegistrering&) = delete;
    CTabelRegistrering& operator=(const CTabelRegistrering&) = delete;

private:
    std::string m_navn;
    std::optional<data::tabelregister::Tabel> m_foer;
};

} // namespace testsupport
