/*
 * Holds the table of salary-statistics fields and turns it into the two field lists of a run.
 * FillStatistikKoder walks the table, drops the definitions whose condition the run's year or
 * receiver does not meet, and hands each remaining one to the hourly list, the general list or
 * both. The definitions are owned once by the CStatistikKoder, while the lists hold bare pointers
 * to them. FillValues then lays a value record beside each pointer, so an index from Find serves
 * both vectors.
 */
#include "statistics/CStatFelt.h"

#include <algorithm>

namespace
{

// Bit flags: kHG is kH | kG (1 + 2 = 3), so a test with & finds either list in it.
enum Lister
{
    kH = 1,
    kG = 2,
    kHG = 3
};

// The conditions a run can put on a definition; Gaelder evaluates them.
enum Betingelse
{
    kAltid,
    kFra2023,
    kFra2024,
    kModtagerDA
};

// One constant row of the table below. The number alone does not identify a row: 10, 23, 27, 36,
// 37, 2010 and 2020 occur both as an amount and as a count, so number and beloeb together form the
// key.
struct FeltDef
{
    int nummer;
    const char* tekst;
    bool beloeb;
    int lister;
    Betingelse betingelse;
    const char* hjaelp;
};

// The fields in the order they are appended to the lists.
const FeltDef kFelter[] = {
    {10, "0010  Bruttoindkomst - Beløb", true, kHG, kAltid,
     "Summen af de indkomster, der angives i felt 13 og 14 på oplysningssedlen til SKAT."},
    {10, "0010  Præsteret arbejdstid", false, kH, kAltid,
     "Medarbejderens præsterede (arbejdede) timer i perioden, inklusive overarbejde.\n"
     "Timer med fravær, ferie og søgnehelligdage medregnes ikke."},
    {210, "0210  Præsteret arbejdstid korrigeret for afspadsering", false, kH, kAltid,
     "Her opsamles præsterede timer som i 0010, korrigeret for timer, der er optjent eller "
     "afviklet som afspadsering."},
    {11, "0011  Fratrædelsesgodtgørelse og jubilæumsgratiale", true, kHG, kAltid,
     "Angives med det fulde beløb, også den del, der er skattefri."},
    {13, "0013  Ferieberettigende løn", true, kHG, kAltid,
     "Her opsamles den samlede ferieberettigende løn."},
    {15, "0015  Personalegoder", true, kHG, kAltid,
     "Kun personalegoder, der er A-indkomst: fri bil, fri kost og logi, sundhedsordninger "
     "og multimedier."},
    {121, "0121  Medarbejderbidrag til pension og ATP", true, kHG, kAltid,
     "Her opsamles lønmodtagerens bidrag til ATP og til arbejdsmarkedspension og andre "
     "pensionsordninger."},
    {122, "0122  Arbejdsgiverbidrag til pension og ATP", true, kHG, kAltid,
     "Her opsamles arbejdsgiverens bidrag til ATP og til arbejdsmarkedspension og andre "
     "pensionsordninger."},
    {123, "0123  Medarbejderbidrag til aldersopsparinger o.l. ordninger", true, kHG, kAltid,
     "Her opsamles lønmodtagerens bidrag (før skat) til aldersopsparing og lignende "
     "ordninger."},
    {124, "0124  Arbejdsgiverbidrag til aldersopsparinger o.l. ordninger", true, kHG, kAltid,
     "Her opsamles arbejdsgiverens bidrag (før skat) til aldersopsparing og lignende "
     "ordninger."},
    {22, "0022  Dagpengegodtgørelse i forbindelse med ledighed mv.", true, kHG, kAltid,
     "Arbejdsgiverens betaling af dagpengegodtgørelse for de første ledighedsdage."},
    {23, "0023  Fravær med betaling - Beløb", true, kH, kAltid,
     "Her opsamles arbejdsgiverens betaling i forbindelse med fraværstimer"},
    {23, "0023  Fravær med betaling - Fraværstimer", false, kH, kAltid,
     "Antal timers fravær med betaling, f.eks. sygdom, barsel og omsorgsdage.\n"
     "Ferie og søgnehelligdage medregnes ikke."},
    {24, "0024  Feriebetaling og søgnehelligdags-udbetalinger", true, kH, kAltid,
     "Feriepenge (inkl. sygeferiepenge), ferietillæg og betaling for søgnehelligdage."},
    {25, "0025  Feriebetalinger", true, kG, kAltid,
     "Ferietillæg samt evt. feriepenge ved fratræden."},
    {26, "0026  Afholdte feriedage uden løn", false, kG, kAltid,
     "Antal afholdte feriedage uden løn i perioden."},
    {27, "0027  Andet fravær med delvis eller ingen betaling - Beløb", true, kG, kAltid,
     "Kun andet fravær med delvis eller ingen betaling: det beløb, arbejdsgiveren har "
     "betalt."},
    {27, "0027  Andet fravær med delvis eller ingen betaling - Fraværsdage", false, kG, kAltid,
     "Kun andet fravær med delvis eller ingen betaling: antal fraværsdage."},
    {28, "0028  Udbetaling af løntillæg for store bededag", true, kG, kFra2024,
     "Løbende eller to-årlige udbetalinger af løntillægget for store bededag."},
    {29, "0029  Fritvalgsordninger/Særlige ordninger", true, kHG, kAltid,
     "Her angives det beskattede beløb, der er udbetalt fra fritvalgsordninger og særlige "
     "ordninger."},
    {929, "0929  Opsparing til S/H-konto, fritvalgskonto e.l. ordning, f.eks. særlig opsparing",
     true, kHG, kFra2023,
     "Beløb, der hensættes på S/H-konto, fritvalgskonto eller lignende ordning i perioden."},
    {132, "0132  Uregelmæssige betalinger: Præstationsafhængige betalinger", true, kHG, kAltid,
     "Betalinger af uregelmæssig karakter, der afhænger af præstationer, f.eks. bonus og "
     "gratiale."},
    {232, "0232  Uregelmæssige betalinger: Kompensationsbetalinger", true, kHG, kAltid,
     "Den kompensation, der er udbetalt for f.eks. ændrede arbejdsforhold."},
    {332, "0332  Uregelmæssige betalinger, efterregulering af løn", true, kHG, kAltid,
     "Her opsamles efterreguleringer/-betalinger af løn for tidligere perioder."},
    {432, "0432  Uregelmæssige betalinger, andet", true, kHG, kAltid,
     "Her opsamles betalinger af uregelmæssig karakter, der ikke hører til 0132, 0232 eller "
     "0332."},
    {34, "0034  Fravær med fuld betaling - ikke feriedage", false, kG, kAltid,
     "Antal dages fravær - med fuld løn - der ikke er feriedage."},
    {35, "0035  Genetillæg ekskl. overtidstillæg", true, kHG, kAltid,
     "Holddriftstillæg og andre genetillæg, dog ikke overtidstillæg."},
    {36, "0036  Overtidstillæg og overtimer - Beløb", true, kH, kAltid,
     "Her skal kun tillægsbetalingen opsamles, ikke timelønnen for overtimerne."},
    {36, "0036  Overtidstillæg og overtimer - Overtimer", false, kH, kAltid,
     "Her opsamles de præsterede overtimer."},
    {37, "0037  Overtidsbetalinger og overtimer - Beløb", true, kG, kAltid,
     "Den samlede overtidsbetaling."},
    {37, "0037  Overtidsbetalinger og overtimer - Overtimer", false, kG, kAltid,
     "Her opsamles det faktiske antal præsterede overtimer."},
    {91, "0091  Bruttotrækordninger", true, kHG, kAltid,
     "Her opsamles det løntræk, medarbejderen har valgt i en bruttotrækordning."},
    {2010, "2010  Akkordarbejde - Beløb", true, kH, kModtagerDA,
     "Løn ved akkordarbejde."},
    {2010, "2010  Akkordarbejde - Timer", false, kH, kModtagerDA,
     "Opsamling af samtlige præsterede akkordtimer."},
    {2020, "2020  Timelønsarbejde - Beløb", true, kH, kModtagerDA,
     "Løn ved timelønsarbejde."},
    {2020, "2020  Timelønsarbejde - Timer", false, kH, kModtagerDA,
     "Opsamling af samtlige præsterede timelønstimer."},
};

// The year conditions are lower bounds. A run for 2023 gets field 929 but not 28, and a run for
// 2024 gets both.
bool Gaelder(Betingelse betingelse, const CStatinfoData& run)
{
    switch (betingelse)
    {
    case kFra2023: return run.aar >= 2023;
    case kFra2024: return run.aar >= 2024;
    case kModtagerDA: return run.modtager >= 2 && run.modtager <= 4;
    case kAltid: break;
    }
    // Reached by kAltid, and by a condition added to the enum without a case of its own: such a
    // field would be in each run.
    return true;
}

// Rebuilds the records from nothing, in the order of felter, which is what makes entry i of both
// vectors belong together. It must run after the last push_back to felter; a field added later
// would have no record.
void FillValues(CStatFeltListe& liste)
{
    liste.vaerdier.clear();
    for (const CStatFelt* felt : liste.felter)
    {
        CStatrecData value;
        value.felt = felt->nummer;
        value.beloeb = felt->beloeb;
        liste.vaerdier.push_back(value);
    }
}

} // namespace

// Both number and kind must match. In the hourly list (10, true) gives 0 and (10, false) gives 1;
// in the general list (10, false) gives -1, because the hours row carries only kH. Test for -1
// before using the result as an index.
int CStatFeltListe::Find(int felt, bool beloeb) const
{
    for (std::size_t i = 0; i < felter.size(); ++i)
        if (felter[i]->nummer == felt && felter[i]->beloeb == beloeb)
            return static_cast<int>(i);
    return -1;
}

void FillStatistikKoder(CStatistikKoder& koder, const CStatinfoData& run)
{
    // Starting from an empty object frees the earlier definitions together with the lists that
    // point at them. CStatFelt pointers a caller kept from a former call are dangling after this.
    koder = {};
    for (const FeltDef& def : kFelter)
    {
        if (!Gaelder(def.betingelse, run))
            continue;
        // Each definition gets its own heap object, so when the vector grows only the unique_ptrs
        // move and the addresses already put in the lists stay valid.
        koder.definitioner.push_back(
            std::make_unique<CStatFelt>(CStatFelt{def.nummer, def.tekst, def.hjaelp, def.beloeb}));
        const CStatFelt* felt = koder.definitioner.back().get();
        // Two independent tests, not if/else: a kHG definition passes both (3 & 1 and 3 & 2 are
        // non-zero) and the same pointer goes into both lists.
        if (def.lister & kH)
            koder.time.felter.push_back(felt);
        if (def.lister & kG)
            koder.generel.felter.push_back(felt);
    }
    // The lists are complete here, so the records can be laid out. Each list gets its own set,
    // even for a definition they share.
    FillValues(koder.time);
    FillValues(koder.generel);
}

// Looks at the number alone. For 10 it answers true whether the caller means the amount or the
// hours, so the caller must check beloeb itself.
bool ErIndbygget(int felt)
{
    static constexpr int kIndbyggede[] = {10, 11, 13, 15, 121, 122, 22, 24, 28, 29, 929};
    return std::find(std::begin(kIndbyggede), std::end(kIndbyggede), felt)
           != std::end(kIndbyggede);
}
