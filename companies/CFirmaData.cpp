/*
 * Decides whether two company rows differ in the compared fields, which code a company reports,
 * and whether a row still carries the identity a screen showed.
 */
#include "companies/CFirmaData.h"

#include <array>
#include <string_view>

bool CFirmaData::IsEqual(const CFirmaData& o) const
{
    // Fields left out, such as underskrift and ophoert, can differ while the rows compare equal;
    // CFirmaOplysninger::Gem then skips its write.
    return se_nr == o.se_nr && navn == o.navn && adresse1 == o.adresse1
        && adresse2 == o.adresse2 && postnr_by == o.postnr_by && telefon == o.telefon
        && bank == o.bank && bank_vej == o.bank_vej && bank_by == o.bank_by
        && regnr == o.regnr && konto == o.konto && feriekort == o.feriekort && pbs == o.pbs
        && pbsdata == o.pbsdata && ds_kode == o.ds_kode && da_kode == o.da_kode
        && cvr_nr == o.cvr_nr && mo_kode == o.mo_kode
        && feriepengeUdbetaler == o.feriepengeUdbetaler && pensionAfFerie == o.pensionAfFerie
        && feriebetalingslinje == o.feriebetalingslinje && mailadr == o.mailadr
        && visaltidtimer == o.visaltidtimer;
}

std::string CFirmaData::GetMofoKode() const
{
    // These DA association codes are reported in place of an MO code.
    static constexpr std::array<std::string_view, 7> kDaKoder = {
        "4601", "2201", "8103", "8106", "1201", "4701", "8105"};
    for (const auto kode : kDaKoder)
    {
        if (da_kode == kode)
        {
            // 1201 is reported as 8103; another listed code, such as 4601, is returned unchanged,
            // and one not listed falls through to mo_kode.
            return da_kode == "1201" ? std::string("8103") : da_kode;
        }
    }
    return mo_kode;
}

bool VistFirma::Er(const CFirmaData& raekke) const
{
    return Er(raekke.se_nr, raekke.navn);
}

// The id is not compared, so a match here does not by itself prove that it is the same row.
bool VistFirma::Er(const std::string& raekkeSeNr, const std::string& raekkeNavn) const
{
    // Several new companies share the placeholder number; their names tell them apart.
    return raekkeSeNr == seNr && (seNr != kPlaceholderSeNr || raekkeNavn == navn);
}
