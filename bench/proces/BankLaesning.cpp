// One read of the pay rows of a bank transfer in a process of its own, as the first transfer
// after the program starts reads them: a loop in one process reuses the heap its earlier runs
// left and does not show what a fresh process pays. The bank benchmark starts it.
//
// Usage: bank-laesning <database> <se_nr> <disposition date as a day number> bank|tabel
//   bank:  the pay-transfer view's read (CBankOverfoersel::LaesRaekker);
//   tabel: the table's own one-list read of the same columns and rows (ReadColumnsAll).
// Prints the read's microseconds, the minor page faults it caused and its number of rows;
// exits with 1 when the rows were not read.

#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "payments/CBankOverfoersel.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace
{

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "Usage: %s <database> <se_nr> <day number> bank|tabel\n", argv[0]);
        return 2;
    }
    const std::string seNr = argv[2];
    const platform::CDateTime disp(std::strtod(argv[3], nullptr));
    const std::string maade = argv[4];
    CLoenDatabase db;
    db.Open(argv[1], false, "");

    using Clock = std::chrono::steady_clock;
    const long faultsBefore = MinorFaults();
    const Clock::time_point start = Clock::now();
    std::optional<std::size_t> antal;
    if (maade == "bank")
    {
        std::string ikkeMed;
        if (const auto raekker = CBankOverfoersel(&db).LaesRaekker(seNr, {disp}, &ikkeMed))
            antal = raekker->size();
    }
    else
    {
        // The statement LaesRaekker makes for one date.
        CMedarbejdereTabel tabel(&db);
        std::vector<CMedarbejderData> raekker;
        if (tabel.ReadColumnsAll(CBankOverfoersel::Kolonner(),
                                 "where se_nr = ? and ((dispdato >= ? and dispdato < ?)) "
                                 "order by dispdato",
                                 {seNr, disp.GetOleDate(), disp.GetOleDate() + 1.0}, raekker))
            antal = raekker.size();
    }
    const double micro = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    const long faults = MinorFaults() - faultsBefore;
    if (!antal)
        return 1;
    std::printf("%.0f %ld %zu\n", micro, faults, *antal);
    db.CloseAll();
    return 0;
}
