#pragma once

#include "platform/DateTime.h"

#include <cstdint>
#include <string>

/// One employee's pay data in one company for one pay period: the in-memory form of one
/// row of "Medarbejdere". A plain value, copied freely. Members carry the column names.
class CMedarbejderData
{
public:
    /// Empty texts and dates, the pay-data defaults and zero sums; bank numbers all zeros.
    CMedarbejderData();

    /// Resets the pay data to its defaults; texts (but dagptxt and landkode) and dates stay.
    void Clear();
    /// Zeroes the year-to-date sums and partners other than ATP, holiday pay, SH, free
    /// choice and off_rest, and the free-card and daily-benefit counters.
    void ResetTilDato();
    void ResetAtpTilDato();
    void ResetFeriepengeTilDato();
    /// Recomputes the year-to-date sums from their partner columns and the period amounts.
    void ComputeTilDato();

    /// The date by which the pay run is dated: dispdato when brugdisp is set, else slutdato.
    platform::CDateTime GetDispSlutDato() const;
    /// The period keeps a wage-garnishment percentage: it started and ends (at its
    /// disposition date when used) before 2009, when garnishment left the pay run.
    bool HarLoenindeholdelse() const;
    /// AM-bidrag is calculated (income type 0).
    bool PaysAmbi() const;
    /// A-tax is calculated (income type 0 or 2).
    bool PaysASkat() const;

    /// Balance of extra holiday days after the period.
    double GetFeriefridageNySaldoDage() const;
    /// Balance amount of extra holidays after the period.
    double GetFeriefridageNySaldoBeloeb() const;
    /// Holiday days earned in this pay period.
    double GetOptjenteFeriedagePeriode() const;

    /// True when nothing but bset, dabarsel and stoppet differs; amounts compared in øre.
    bool IsEqual(const CMedarbejderData& other) const;

    /// The engine's row id of that current row (0: none, or read without it): the save over
    /// it writes only onto that very row, never onto another that has the employee's numbers
    /// now. Not a column, never compared.
    mutable std::int64_t laestId = 0;

    // Columns of "Medarbejdere", in table order.
    std::string cpr_nr, se_nr;
    bool nyeste{};
    platform::CDateTime ansatdato, ophoerdato, foedsel;
    std::string navn, adresse1, adresse2, postnr_by, stilling, reg_nr, bankkonti, pens_bank;
    std::string pens_reg_nr, pens_bankkonti, kapital_bank, kapital_reg_nr, kapital_bankkonti;
    std::string amp_bank, amp_reg_nr, amp_bankkonti;
    int afloen_periode{}, afloen_form{};
    bool brug_sidste_dato{};
    platform::CDateTime startdato, slutdato, dispdato;
    double ferie_lon{}, atp{}, rejse{}, kapitalpension{}, kapital_egen{}, kapital_firma{};
    double kapital_eget_beloeb{}, kapital_firma_beloeb{}, kapital_egen_pct{}, kapital_firma_pct{};
    double pens{}, pens_egen{}, pens_firma{}, pens_eget_beloeb{}, pens_firma_beloeb{};
    double pens_egen_pct{}, pens_firma_pct{}, a_skat{}, grundfradrag{}, md_fradrag{};
    double _14dage_fradrag{}, uge_fradrag{}, dag_fradrag{}, traekgrundlag{}, traekprocent{};
    double koersel{}, kilometer{}, a_indkomst{}, b_indkomst{}, udbetaling{};
    double udbetaling_til_dato_sidste_periode{}, ferie_lon_til_dato_sidste_periode{};
    double a_indkomst_til_dato_sidste_periode{}, a_skat_til_dato_sidste_periode{};
    double b_indkomst_til_dato_sidste_periode{}, atp_til_dato_sidste_periode{}, feriepenge{};
    double feriepenge_til_dato_sidste_periode{}, sh{}, sh_til_dato_sidste_periode{};
    double sh_ubeskat_til_beskat{}, sh_ubeskat_ambi{}, sh_ubeskat_a_skat{};
    double sh_ubeskat_til_udbetaling{}, sh_til_beskat{}, sh_beskat_ambi{}, sh_beskat_a_skat{};
    double sh_beskat{}, sh_beskat_til_dato_sidste_periode{}, sh_beskat_til_udbetaling{};
    double tillaeg_efter_skat_til_dato_sidste_periode{}, koersel_til_dato_sidste_periode{};
    double kilometer_til_dato_sidste_periode{}, fradrag_efter_skat_til_dato_sidste_periode{};
    double kapitalpension_til_dato_sidste_periode{}, pens_til_dato_sidste_periode{};
    double timer_til_dato_sidste_periode{}, tillaeg_efter_skat{}, fradrag_efter_skat{}, a_conto{};
    double fradrag_a_conto{}, fast_lon{}, time_lon{}, time_sats{}, antal_timer{}, akkord_lon{};
    double atp_aud_timer{}, frikort_rest{}, frikort_rest_sidste_periode{}, ferie_grundfradrag{};
    double jubigrat{}, jubigrat_til_dato_sidste_periode{}, fratraed_godtg{};
    double fratraed_godtg_til_dato_sidste_periode{}, ambi{}, ambi_til_dato_sidste_periode{}, amp{};
    double amp_egen{}, amp_firma{}, amp_eget_beloeb{}, amp_firma_beloeb{}, amp_egen_pct{};
    double amp_firma_pct{}, amp_til_dato_sidste_periode{}, saerlig_indkomst{};
    double saerlig_indkomst_til_dato_sidste_periode{}, kostlogi{};
    double kostlogi_til_dato_sidste_periode{}, bestyr{}, bestyr_til_dato_sidste_periode{};
    double bogf_optj_ferie{}, bogf_ferie_a_skat{}, bogf_ferie{}, bogf_ambi_ferie{}, negativ_lqn{};
    bool ferie_af_fast{}, ferie_af_time{}, ferie_af_akkord{}, sh_af_fast{}, sh_af_time{};
    bool sh_af_akkord{};
    std::uint8_t antal_md_fradrag{}, antal_14dage_fradrag{}, antal_uge_fradrag{};
    std::uint8_t antal_dag_fradrag{};
    bool atp_beret{};
    double ejambi{}, ejambi_til_dato_sidste_periode{}, dagpenge{};
    int ndagp_til_dato{}, ndagp{};
    std::string dagptxt;
    double sygeatp{}, sygeatp_timer{}, feriepes_til_dato_sidste_periode{}, sh_ubeskat_mp{};
    double sh_beskat_mp{}, mp{}, mp_til_dato_sidste_periode{}, mpf{}, mpf_til_dato_sidste_periode{};
    double mpsyg{}, mpsyg_til_dato_sidste_periode{};
    int mp_beret{};
    double mpsyg_grund{};
    int afdeling{};
    double egen_sh_pct{}, egen_ferie_pct{}, egen_inden20k{}, egen_efter20k{}, fribil{};
    double fribil_til_dato_sidste_periode{}, lonindhold{}, lonindhold_til_dato_sidste_periode{};
    double lonindhold_pct{};
    std::string besked;
    double glFeriepes{}, glAtp{}, eukm{};
    bool bampplusegen{}, bset{};
    double b_indk_ejam{}, b_indk_ejam_til_dato{}, b_indk_ejam_til_dato_sidste_periode{};
    bool brugtimer{};
    int lonindholdkode{};
    std::string medarbnr, mailadr;
    double off_rest{}, off_rest_sidste_periode{};
    bool nedskriv_offrest{}, sh2opsp{};
    int dabarsel{};
    bool brugdisp{}, mailrentekst{}, stoppet{}, bangivdage{};
    int iangivdage{};
    bool dageferiefradrag{};
    double fritlf{}, fritlf_til_dato_sidste_periode{};
    int skattekorttype{};
    double lontimer{};
    bool bangivlontimer{};
    std::string barselskode, prodenhedsnr;
    bool barbejdvaek{};
    double ekstraferieindkomst{};
    int atpsats{};
    bool feriekort{};
    int koen{};
    std::string landkode;
    bool udland{};
    int persgrp{};
    bool fritvalg_atptimer{}, fv2opsp{};
    double fritvalg_pct{}, fritvalg_timer{}, fritvalg_sats{}, fv{}, fv_til_dato_sidste_periode{};
    double fv_ubeskat_til_beskat{}, fv_ubeskat_ambi{}, fv_ubeskat_a_skat{};
    double fv_ubeskat_til_udbetaling{}, fv_til_beskat{}, fv_beskat_ambi{}, fv_beskat_a_skat{};
    double fv_beskat{}, fv_beskat_til_dato_sidste_periode{}, fv_beskat_til_udbetaling{};
    bool fritvalg_pens_egne_settings{}, fritvalg_beregn_pens{}, vis_kapitalnavn{}, vis_ampnavn{};
    bool vis_andennavn{};
    std::string tlf;
    bool atplivslang{};
    double multimedie{}, multimedie_til_dato_sidste_periode{};
    int hoejtraekpct{};
    double felt50{}, felt51{}, felt52{}, felt53{}, felt55{};
    std::string gode1text, gode2text;
    int gode1felt{}, gode2felt{};
    bool ferieregnskab_paa_loenafr{};
    double sundhed{}, sundhed_til_dato_sidste_periode{};
    // fritlf_sundhed_beregn, kostlogi_fribil_beregn, fv_til_pens, sh_til_pens and
    // sammensat_felt1 are packed columns: their values are the unpacked members below.
    double stBedBeloeb{};
    // Pension company codes 0 to 4, stored with the names in pens_bank, kapital_bank, amp_bank.
    int pens_indberet_format{}, kapital_indberet_format{}, amp_indberet_format{};

    // fritlf_sundhed_beregn, in bit order: is holiday pay, SH, free choice and pension
    // computed on free telephone and on health insurance.
    bool ferie_af_fritelefon{}, sh_af_fritelefon{}, fv_af_fritelefon{}, pension_af_fritelefon{};
    bool ferie_af_sundhed{}, sh_af_sundhed{}, fv_af_sundhed{}, pension_af_sundhed{};
    // kostlogi_fribil_beregn, in bit order: the same for board and lodging and free car.
    bool ferie_af_kostlogi{}, sh_af_kostlogi{}, fv_af_kostlogi{}, pension_af_kostlogi{};
    bool ferie_af_fribil{}, sh_af_fribil{}, fv_af_fribil{}, pension_af_fribil{};

    // fv_til_pens and sh_til_pens: how much of the free-choice and SH accounts go to pension.
    int fv_til_pens_ordning{};
    double fv_til_pens_pct{}, fv_saldo_til_pens_beloeb{}, fv_til_pens_periode{};
    int sh_til_pens_ordning{};
    double sh_til_pens_pct{}, sh_saldo_til_pens_beloeb{}, sh_til_pens_periode{};

    // sammensat_felt1: the income type (0 to 3) and the extra-holiday account.
    int indkomsttype{};
    double feriefridageOpsparPct{}, feriefridagePrAar{};
    double feriefridageSaldoDage{}, feriefridageSaldoBeloeb{};
    double feriefridageOpskrivDage{}, feriefridageOpskrivBeloeb{};
    double feriefridageAfholdDage{}, feriefridageAfholdSats{};
    double feriefridageUdbetalDage{}, feriefridageUdbetalSats{};
    bool feriefridageBeregnFerieShFv{};

    // Not stored: ATP of the quarter and the year-to-date sums.
    double atp_kvartal{};
    double udbetaling_til_dato{}, ferie_lon_til_dato{}, a_indkomst_til_dato{}, a_skat_til_dato{};
    double b_indkomst_til_dato{}, atp_til_dato{}, feriepenge_til_dato{}, sh_til_dato{};
    double sh_beskat_til_dato{}, tillaeg_efter_skat_til_dato{}, koersel_til_dato{};
    double kilometer_til_dato{}, fradrag_efter_skat_til_dato{}, kapitalpension_til_dato{};
    double pens_til_dato{}, timer_til_dato{}, jubigrat_til_dato{}, fratraed_godtg_til_dato{};
    double ambi_til_dato{}, amp_til_dato{}, saerlig_indkomst_til_dato{}, kostlogi_til_dato{};
    double bestyr_til_dato{}, ejambi_til_dato{}, feriepes_til_dato{}, mp_til_dato{};
    double mpf_til_dato{}, mpsyg_til_dato{}, fribil_til_dato{}, lonindhold_til_dato{};
    double fv_til_dato{}, fv_beskat_til_dato{}, fritlf_til_dato{}, multimedie_til_dato{};
    double sundhed_til_dato{};
};
