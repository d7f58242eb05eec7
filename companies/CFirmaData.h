#pragma once

#include "data/FerieKonto.h"
#include "platform/db/Aendringslog.h"

#include <cstdint>
#include <string>

/// One company (employer): a row of "Virksomhedsdata". Members are named as the columns.
class CFirmaData
{
public:
    CFirmaData() = default;

    /// Equality of the members that decide whether the company must be written again.
    bool IsEqual(const CFirmaData& other) const;

    /// The MO code of the eFeriekort files: some DA codes stand in for the MO code.
    std::string GetMofoKode() const;

    std::string navn;
    std::string adresse1;
    std::string adresse2;
    std::string postnr_by;
    std::string telefon;
    std::string se_nr;
    std::string feriekundenr;
    std::string bank;
    std::string bank_vej;
    std::string bank_by;
    std::string regnr;
    std::string konto;
    std::string underskrift;
    std::string hts_kundenr;
    std::string hts_ovkode;
    bool bankpens = false;
    std::int32_t bankeksport = 0;
    bool bankansitegn = true;
    bool feriekort = false;
    bool pbs = false;
    bool pbsdata = false;
    std::string ds_kode;
    std::string da_kode;
    bool ophoert = false;
    std::string cvr_nr;
    std::string mo_kode;
    std::string eferiekort_filnavn;
    std::string feriepengeUdbetaler = "33088566";
    /// Stored inverted in the column ejpensionafferie.
    bool pensionAfFerie = true;
    std::string feriebetalingslinje;
    std::string mailadr;
    bool visaltidtimer = false;
};

/// The SE number of a new company that has not yet been given its real number.
inline constexpr const char* kPlaceholderSeNr = "00000000";

/// The company row a screen read, known by identity: the engine's row id, with the SE number
/// the screen showed and, under the placeholder number that new companies share, its name.
/// A change that writes the row it names writes only while the row under that id still
/// carries them.
struct VistFirma
{
    long long id = 0;
    std::string seNr;
    std::string navn;
    /// The look the row was read under: a store asks which fields another workstation
    /// changed since, and runs under it.
    platform::db::Stand stand = {};

    /// Whether the row read under the id is still the company shown.
    bool Er(const CFirmaData& raekke) const;
    /// The same, for the row's number and name as a list read them.
    bool Er(const std::string& raekkeSeNr, const std::string& raekkeNavn) const;
};
