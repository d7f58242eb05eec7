#include "pay/AendringsFelter.h"

#include "data/CVaerktoej.h"

#include <type_traits>

namespace aendringsfelter
{
namespace
{
using D = CMedarbejderData;
using K = CAendringsliste::Kilde;

// The value of a member of the pay row, as the kind of comparison it takes.
template <auto Member>
Vaerdi M(const K& k)
{
    using T = std::remove_cvref_t<decltype(k.m.*Member)>;
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, double>
                  || std::is_same_v<T, std::string> || std::is_same_v<T, platform::CDateTime>)
        return k.m.*Member;
    else
        return static_cast<int>(k.m.*Member);
}

template <auto Member>
Vaerdi Selskab(const K& k)
{
    return CVaerktoej::GetPensionsselskabNavn(k.m.*Member);
}

template <auto Member>
Vaerdi Pensionstype(const K& k)
{
    return CVaerktoej::GetPensionstypeNavn(k.m.*Member);
}

Vaerdi HtmlMail(const K& k)
{
    return !k.m.mailrentekst;
}

Vaerdi Feriepengeordning(const K& k)
{
    static const CFeriefondListe fonde;
    return fonde.GetOrdningTekst(k.extra.feriepengeUdbetaler);
}

Vaerdi BetalteFerieDage(const K& k)
{
    return k.extra.betalteFerieDage;
}

Vaerdi Land(const K& k)
{
    return k.m.landkode.empty() ? std::string("DK") : k.m.landkode;
}

constexpr Art Da = Art::Dato;
constexpr Art Te = Art::Tekst;
constexpr Art Fl = Art::Flag;
constexpr Art Ko = Art::Kode;
constexpr Art Be = Art::Beloeb;

const Felt kFelter[] = {
    {"Ansættelsesdato", Da, M<&D::ansatdato>},
    {"Ophørsdato", Da, M<&D::ophoerdato>},
    {"Fødselsdato", Da, M<&D::foedsel>},
    {"Navn", Te, M<&D::navn>},
    {"Adresse 1", Te, M<&D::adresse1>},
    {"Adresse 2", Te, M<&D::adresse2>},
    {"Postnr og by", Te, M<&D::postnr_by>},
    {"Stilling", Te, M<&D::stilling>},
    {"Reg.nr.", Te, M<&D::reg_nr>},
    {"Kontonummer", Te, M<&D::bankkonti>},
    {"Pensionsordning pensionsselskab", Te, M<&D::kapital_bank>},
    {"Pensionsordning indberetningsformat", Te, Selskab<&D::kapital_indberet_format>},
    {"Vis pensionsselskab på lønafregningen", Fl, M<&D::vis_kapitalnavn>},
    {"Pensionsordning reg.nr.", Te, M<&D::kapital_reg_nr>},
    {"Pensionsordning kontonummer", Te, M<&D::kapital_bankkonti>},
    {"Pensionsordning eget beløb", Be, M<&D::kapital_eget_beloeb>},
    {"Pensionsordning firma beløb", Be, M<&D::kapital_firma_beloeb>},
    {"Pensionsordning egen pct", Be, M<&D::kapital_egen_pct>},
    {"Pensionsordning firma pct", Be, M<&D::kapital_firma_pct>},
    {"AMP pensionsselskab", Te, M<&D::amp_bank>},
    {"AMP indberetningsformat", Te, Selskab<&D::amp_indberet_format>},
    {"Vis AMP-pensionsselskab på lønafregningen", Fl, M<&D::vis_ampnavn>},
    {"AMP reg.nr.", Te, M<&D::amp_reg_nr>},
    {"AMP kontonummer", Te, M<&D::amp_bankkonti>},
    {"AMP eget beløb", Be, M<&D::amp_eget_beloeb>},
    {"AMP firma beløb", Be, M<&D::amp_firma_beloeb>},
    {"AMP egen pct", Be, M<&D::amp_egen_pct>},
    {"AMP firma pct", Be, M<&D::amp_firma_pct>},
    {"Medarbejders pensionsandel indgår i beregninsgrundlag for AMP", Fl, M<&D::bampplusegen>},
    {"Anden pensions pensionsselskab", Te, M<&D::pens_bank>},
    {"Anden pensions indberetningsformat", Te, Selskab<&D::pens_indberet_format>},
    {"Vis andet pensionsselskab på lønafregningen", Fl, M<&D::vis_andennavn>},
    {"Anden pension reg.nr.", Te, M<&D::pens_reg_nr>},
    {"Anden pension kontonummer", Te, M<&D::pens_bankkonti>},
    {"Anden pension eget beløb", Be, M<&D::pens_eget_beloeb>},
    {"Anden pension firma beløb", Be, M<&D::pens_firma_beloeb>},
    {"Anden pension egen pct", Be, M<&D::pens_egen_pct>},
    {"Anden pension firma pct", Be, M<&D::pens_firma_pct>},
    {"Aflønningsperiode", Ko, M<&D::afloen_periode>},
    {"Aflønningsform", Ko, M<&D::afloen_form>},
    {"Foreslå sidste arbejdsdag i måneden som dispositionsdag", Fl, M<&D::brug_sidste_dato>},
    {"ATP", Be, M<&D::atp>},
    {"ATP timer", Be, M<&D::atp_aud_timer>},
    {"Anden skattefri godtgørelse", Be, M<&D::rejse>},
    {"Skattekort: månedsfradrag", Be, M<&D::md_fradrag>},
    {"Skattekort: 14 dages fradrag", Be, M<&D::_14dage_fradrag>},
    {"Skattekort: ugefradrag", Be, M<&D::uge_fradrag>},
    {"Skattekort: dagfradrag", Be, M<&D::dag_fradrag>},
    {"Skattekort: trækprocent", Be, M<&D::traekprocent>},
    {"Skattekort: antal månedsfradrag", Ko, M<&D::antal_md_fradrag>},
    {"Skattekort: antal 14 dages fradrag", Ko, M<&D::antal_14dage_fradrag>},
    {"Skattekort: antal ugefradrag", Ko, M<&D::antal_uge_fradrag>},
    {"Skattekort: antal dagfradrag", Ko, M<&D::antal_dag_fradrag>},
    {"Kørte kilometer", Be, M<&D::kilometer>},
    {"B-indkomst", Be, M<&D::b_indkomst>},
    {"B-indkomst uden AM", Be, M<&D::b_indk_ejam>},
    {"Overfør optjent SH til beskatning og udbetaling", Fl, M<&D::sh2opsp>},
    {"Optjent SH til beskatning og udbetaling", Be, M<&D::sh_ubeskat_til_beskat>},
    {"Optjent SH til beskatning og opsparing", Be, M<&D::sh_til_beskat>},
    {"Tidligere beskattet SH til udbetaling", Be, M<&D::sh_beskat_til_udbetaling>},
    {"A-conto løn", Be, M<&D::a_conto>},
    {"Fradrag, tidl. a-conto", Be, M<&D::fradrag_a_conto>},
    {"Fast løn", Be, M<&D::fast_lon>},
    {"Beregn feriepenge af fast løn", Fl, M<&D::ferie_af_fast>},
    {"Beregn SH af fast løn", Fl, M<&D::sh_af_fast>},
    {"Timesats", Be, M<&D::time_sats>},
    {"Antal timer (alm. timeløn)", Be, M<&D::antal_timer>},
    {"Beregn feriepenge af timeløn", Fl, M<&D::ferie_af_time>},
    {"Beregn SH af timeløn", Fl, M<&D::sh_af_time>},
    {"Akkordløn", Be, M<&D::akkord_lon>},
    {"Beregn feriepenge af akkordløn", Fl, M<&D::ferie_af_akkord>},
    {"Beregn SH af akkordløn", Fl, M<&D::sh_af_akkord>},
    {"Jubilæumsgratiale", Be, M<&D::jubigrat>},
    {"Fratrædelsesgodtgørelse", Be, M<&D::fratraed_godtg>},
    {"Særlig indkomst", Be, M<&D::saerlig_indkomst>},
    {"Kost og logi", Be, M<&D::kostlogi>},
    {"Bestyrelseshonorar", Be, M<&D::bestyr>},
    {"Dagpenge", Be, M<&D::dagpenge>},
    {"Antal dagpengegodtgørelser", Ko, M<&D::ndagp>},
    {"Dagpenge, tekst på lønafregning", Te, M<&D::dagptxt>},
    {"Afdeling", Ko, M<&D::afdeling>},
    {"Egen SH pct", Be, M<&D::egen_sh_pct>},
    {"Egen feriepenge pct", Be, M<&D::egen_ferie_pct>},
    {"Egen kørselssats før 20.000 km", Be, M<&D::egen_inden20k>},
    {"Egen kørselssats efter 20.000 km", Be, M<&D::egen_efter20k>},
    {"Værdi af fri bil", Be, M<&D::fribil>},
    {"Besked nederst på lønafregningen", Te, M<&D::besked>},
    {"Kørte km på cykel, EU-knallert", Be, M<&D::eukm>},
    {"Brug sammentalte ATP-timer", Fl, M<&D::brugtimer>},
    {"Medarbejdernr", Te, M<&D::medarbnr>},
    {"E-mail adresse", Te, M<&D::mailadr>},
    {"DA barselsordning", Ko, M<&D::dabarsel>},
    {"Bagudlønnet", Fl, M<&D::brugdisp>},
    {"HTML mail format", Fl, HtmlMail},
    {"Flyttet til ophørte medarbejdere", Fl, M<&D::stoppet>},
    {"Angiv selv antal arbejdsdage, som feriedage beregnse ud fra", Fl, M<&D::bangivdage>},
    {"Antal arbejdsdage, som feriedage beregnes ud fra", Ko, M<&D::iangivdage>},
    {"Indberet ATP-timer som løntimer til eIndkomst/LetLøn", Fl, M<&D::bangivlontimer>},
    {"Barselsfond-kode", Te, M<&D::barselskode>},
    {"P-nummer (produktionsenhedsnummer)", Te, M<&D::prodenhedsnr>},
    {"ATP sats", Ko, M<&D::atpsats>},
    {"Feriepenge-ordning", Te, Feriepengeordning, true},
    {"Betalte feriedage", Be, BetalteFerieDage},
    {"Land", Te, Land},
    {"Personalegruppe", Ko, M<&D::persgrp>},
    {"Fritvalg: Overfør ATP-timer som præsterede arbejdstimer", Fl, M<&D::fritvalg_atptimer>},
    {"Fritvalg: Overfør altid Fritvalgskontoen (ubeskattet) til 'Beskat og opspar fra "
     "fritvalgskontoen'",
     Fl, M<&D::fv2opsp>},
    {"Fritvalg: Opsparingsprocent", Be, M<&D::fritvalg_pct>},
    {"Fritvalg: Sats pr. arbejdstime", Be, M<&D::fritvalg_sats>},
    {"Fritvalg: Beskat og udbetal fra fritvalgskontoen", Be, M<&D::fv_ubeskat_til_beskat>},
    {"Fritvalg: Beskattet fritvalgsoptjening til udbetaling", Be,
     M<&D::fv_beskat_til_udbetaling>},
    {"Fritvalg: Benyt individuel indstilling for pensionsberegning af fritvalgsoptjening", Fl,
     M<&D::fritvalg_pens_egne_settings>},
    {"Fritvalg: Beregn pension af fritvalgsoptjening", Fl, M<&D::fritvalg_beregn_pens>},
    {"Telefon / mobil", Te, M<&D::tlf>},
    {"Værdi af fri telefon m.m.", Be, M<&D::multimedie>},
    {"Bruttoferieindkomst", Be, M<&D::ekstraferieindkomst>},
    {"Værdi af fri helårsbolig", Be, M<&D::felt50>},
    {"Værdi af fri sommerbolig", Be, M<&D::felt51>},
    {"Værdi af fri lystbåd", Be, M<&D::felt52>},
    {"Værdi af fri medie-/radiolicens", Be, M<&D::felt53>},
    {"Værdi af andre personalegoder", Be, M<&D::felt55>},
    {"Sundhedsforsikring", Be, M<&D::sundhed>},
    {"Beregn feriepenge af fri telefon m.m.", Fl, M<&D::ferie_af_fritelefon>},
    {"Beregn SH af fri telefon m.m.", Fl, M<&D::sh_af_fritelefon>},
    {"Beregn FritValg af fri telefon m.m.", Fl, M<&D::fv_af_fritelefon>},
    {"Beregn pension af fri telefon m.m.", Fl, M<&D::pension_af_fritelefon>},
    {"Beregn feriepenge af sundhedsforsikring", Fl, M<&D::ferie_af_sundhed>},
    {"Beregn SH af sundhedsforsikring", Fl, M<&D::sh_af_sundhed>},
    {"Beregn FritValg af sundhedsforsikring", Fl, M<&D::fv_af_sundhed>},
    {"Beregn pension af sundhedsforsikring", Fl, M<&D::pension_af_sundhed>},
    {"Beregn feriepenge af kost og logi", Fl, M<&D::ferie_af_kostlogi>},
    {"Beregn SH af kost og logi", Fl, M<&D::sh_af_kostlogi>},
    {"Beregn FritValg af kost og logi", Fl, M<&D::fv_af_kostlogi>},
    {"Beregn pension af kost og logi", Fl, M<&D::pension_af_kostlogi>},
    {"Beregn feriepenge af værdi af fri bil", Fl, M<&D::ferie_af_fribil>},
    {"Beregn SH af værdi af fri bil", Fl, M<&D::sh_af_fribil>},
    {"Beregn FritValg af værdi af fri bil", Fl, M<&D::fv_af_fribil>},
    {"Beregn pension af værdi af fri bil", Fl, M<&D::pension_af_fribil>},
    {"FritValg til pension, pct af løbende optjening", Be, M<&D::fv_til_pens_pct>},
    {"FritValg til pension, beløb", Be, M<&D::fv_saldo_til_pens_beloeb>},
    {"FritValg til pension, pensionsordning", Te, Pensionstype<&D::fv_til_pens_ordning>},
    {"SH til pension, pct af løbende optjening", Be, M<&D::sh_til_pens_pct>},
    {"SH til pension, beløb", Be, M<&D::sh_saldo_til_pens_beloeb>},
    {"SH til pension, pensionsordning", Te, Pensionstype<&D::sh_til_pens_ordning>},
    {"Indkomsttype", Ko, M<&D::indkomsttype>},
    {"Feriefridage, opsparingsprocent", Be, M<&D::feriefridageOpsparPct>},
    {"Feriefridage, dage pr. år", Be, M<&D::feriefridagePrAar>},
    {"Feriefridage, opskriv dage", Be, M<&D::feriefridageOpskrivDage>},
    {"Feriefridage, opskriv beløb", Be, M<&D::feriefridageOpskrivBeloeb>},
    {"Feriefridage, afhold dage", Be, M<&D::feriefridageAfholdDage>},
    {"Feriefridage, afhold, sats", Be, M<&D::feriefridageAfholdSats>},
    {"Feriefridage, udbetal dage", Be, M<&D::feriefridageUdbetalDage>},
    {"Feriefridage, udbetal, sats", Be, M<&D::feriefridageUdbetalSats>},
};
} // namespace

std::span<const Felt> Felter()
{
    return kFelter;
}

} // namespace aendringsfelter
