/*
 * Describes the appended columns in two parallel lists: one of names with fix-up and late flag,
 * one of the field definitions that CTabelUpgrade takes. The second is derived from the first by
 * looking each name up in kColumns, so groups are maintained in one place and an index means the
 * same group in both lists.
 */
#include "data/MedarbejdereUpgrade.h"

#include "data/MedarbejdereColumns.h"

namespace medarbejdere
{

const std::vector<ColumnGroup>& UpgradeGroups()
{
    // The groups name 81 columns in all, which is kColumnCount (247) less kFirstLaterColumn (166),
    // so the two tables have to change together. A group that gives only names has no fix-up and
    // is not late.
    static const std::vector<ColumnGroup> groups = {
        {{"eukm"}},
        {{"bampplusegen"}},
        {{"bset"}, FixUp::PrintedFlag},
        {{"b_indk_ejam", "b_indk_ejam_til_dato", "b_indk_ejam_til_dato_sidste_periode"}},
        {{"brugtimer"}},
        {{"lonindholdkode"}},
        {{"medarbnr"}},
        {{"mailadr"}},
        {{"off_rest", "off_rest_sidste_periode", "nedskriv_offrest"}},
        {{"sh2opsp"}},
        {{"dabarsel"}},
        {{"brugdisp"}, FixUp::DeductionFlags},
        {{"mailrentekst"}},
        {{"stoppet"}},
        {{"bangivdage"}},
        {{"iangivdage"}},
        {{"dageferiefradrag"}},
        {{"fritlf", "fritlf_til_dato_sidste_periode"}},
        {{"skattekorttype", "lontimer", "bangivlontimer", "barselskode", "prodenhedsnr",
          "barbejdvaek", "ekstraferieindkomst"}},
        {{"atpsats", "feriekort", "koen", "landkode", "udland", "persgrp"},
         FixUp::HolidayCardFlag},
        {{"fritvalg_atptimer", "fv2opsp", "fritvalg_pct", "fritvalg_timer", "fritvalg_sats",
          "fv", "fv_til_dato_sidste_periode", "fv_ubeskat_til_beskat", "fv_ubeskat_ambi",
          "fv_ubeskat_a_skat", "fv_ubeskat_til_udbetaling", "fv_til_beskat", "fv_beskat_ambi",
          "fv_beskat_a_skat", "fv_beskat", "fv_beskat_til_dato_sidste_periode",
          "fv_beskat_til_udbetaling", "fritvalg_pens_egne_settings", "fritvalg_beregn_pens"}},
        {{"vis_kapitalnavn", "vis_ampnavn", "vis_andennavn"}},
        {{"tlf", "atplivslang"}},
        {{"multimedie", "multimedie_til_dato_sidste_periode"}},
        {{"hoejtraekpct"}},
        {{"felt50", "felt51", "felt52", "felt53", "felt55", "gode1text", "gode2text",
          "gode1felt", "gode2felt"}},
        {{"ferieregnskab_paa_loenafr", "sundhed", "sundhed_til_dato_sidste_periode",
          "fritlf_sundhed_beregn"}},
        {{"kostlogi_fribil_beregn"}, FixUp::None, true},
        {{"fv_til_pens"}, FixUp::None, true},
        {{"sh_til_pens"}, FixUp::None, true},
        {{"sammensat_felt1"}, FixUp::None, true},
        {{"stBedBeloeb"}, FixUp::None, true},
    };
    return groups;
}

const std::vector<CTabelUpgrade::Group>& UpgradeFieldGroups()
{
    // The lambda runs once, at the first call; later calls return the same list.
    static const std::vector<CTabelUpgrade::Group> groups = [] {
        std::vector<CTabelUpgrade::Group> result;
        for (const ColumnGroup& group : UpgradeGroups())
        {
            CTabelUpgrade::Group fields;
            // Only the late flag is carried over. The fix-up stays in UpgradeGroups, at the same
            // index.
            fields.late = group.late;
            for (const char* name : group.columns)
            {
                // FindColumn gives nullptr for a name it does not know and the result is used at
                // once, so a name in the groups must also stand in kColumns.
                fields.fields.push_back(FindColumn(name)->field);
            }
            result.push_back(std::move(fields));
        }
        return result;
    }();
    return groups;
}

} // namespace medarbejdere
