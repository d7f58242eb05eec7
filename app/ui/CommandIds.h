/*
 * Gives the main window's commands and the dialogs their numbers. Commands are shifted down by one
 * common offset to fit wx's id range, while dialog numbers stand as they are. Code that holds a wx
 * id must add the offset to get the command number back.
 */
#pragma once

/// wx takes menu ids only below 0x7fff; a command's number less this offset is its wx id.
inline constexpr int kCommandIdOffset = 30000;

/// Command numbers of the main window's menu, toolbar and accelerators.
enum CommandId : int
{
    // 32776 becomes 2776. Each value is written out instead of counted, so a new name shifts no
    // other.
    ID_VIRKSOMHEDER = 32776 - kCommandIdOffset,
    ID_MEDARBEJDERE = 32777 - kCommandIdOffset,
    ID_LOEN = 32778 - kCommandIdOffset,
    ID_AFDELINGER = 32779 - kCommandIdOffset,
    ID_BOGFOERING = 32780 - kCommandIdOffset,
    ID_HOVEDMENU = 32781 - kCommandIdOffset,
    ID_FIRMA = 32782 - kCommandIdOffset,
    ID_GENERELLE_SATSER = 32784 - kCommandIdOffset,
    ID_ATP_SATSER = 32785 - kCommandIdOffset,
    ID_TILBAGEHOLDT_ATP = 32786 - kCommandIdOffset,
    ID_FERIEKONTO = 32787 - kCommandIdOffset,
    ID_FERIEKORT = 32788 - kCommandIdOffset,
    ID_PENSION = 32789 - kCommandIdOffset,
    ID_AFREGN_BANK = 32791 - kCommandIdOffset,
    ID_UDSKRIFT_OPSAETNING = 32792 - kCommandIdOffset,
    ID_MAERKEDAGE = 32802 - kCommandIdOffset,
    ID_DATAFILER = 32803 - kCommandIdOffset,
    ID_TOTAL = 32805 - kCommandIdOffset,
    ID_FERIEREGNSKAB = 32807 - kCommandIdOffset,
    ID_BOGVIK = 32808 - kCommandIdOffset,
    ID_SIKKERHED = 32809 - kCommandIdOffset,
    ID_BELOEB_SKAT = 32810 - kCommandIdOffset,
    ID_LETLOEN = 32812 - kCommandIdOffset,
    ID_GENEREL = 32813 - kCommandIdOffset,
    ID_DABARSEL = 32814 - kCommandIdOffset,
    ID_DABARSEL_SATSER = 32815 - kCommandIdOffset,
    ID_F2 = 32820 - kCommandIdOffset,
    ID_F3 = 32821 - kCommandIdOffset,
    ID_F4 = 32822 - kCommandIdOffset,
    ID_F5 = 32823 - kCommandIdOffset,
    ID_F6 = 32824 - kCommandIdOffset,
    ID_LOEN_INDTASTNING = 32825 - kCommandIdOffset,
    ID_LOENAFREGNING = 32826 - kCommandIdOffset,
    ID_EINDKOMST = 32827 - kCommandIdOffset,
    ID_EMAIL = 32828 - kCommandIdOffset,
    ID_PDF = 32829 - kCommandIdOffset,
    ID_EFERIEKORT = 32831 - kCommandIdOffset,
    // 57649 becomes 27649. The ids thus lie in 2776 to 2831 and from 27649 up, clear of wx's own
    // stock ids (4999 to 5999); another offset could move some of them in there.
    ID_WINDOW_ARRANGE = 57649 - kCommandIdOffset,
    ID_WINDOW_CASCADE = 57650 - kCommandIdOffset,
    ID_WINDOW_TILE_HORZ = 57651 - kCommandIdOffset,
    ID_VIEW_TOOLBAR = 59392 - kCommandIdOffset,
    // The highest command: 59393 becomes 29393, below the limit of 32767.
    ID_VIEW_STATUS_BAR = 59393 - kCommandIdOffset,
};

/// Dialog numbers that the menu and the main function menu run.
enum DialogId : int
{
    // No offset here: the dialog numbers run from 100 to 201, below the lowest command id, so the
    // two sets do not overlap.
    IDD_ABOUT = 100,
    IDD_ATP_SATSER = 113,
    IDD_AFDELINGER = 118,
    IDD_TILBAGEHOLDT_ATP = 120,
    IDD_FIRMA_OPLYSNINGER = 121,
    IDD_SATSER = 129,
    IDD_UDSKRIFT_INDSTILLING = 130,
    IDD_DATAFILER = 132,
    // The same number as CSikkerhedDlg::IDD, written separately, so a change must be made in both
    // places.
    IDD_SIKKERHED = 142,
    IDD_OPSAETNING = 155,
    IDD_NETS_EKSPORT = 167,
    IDD_LOENAFREGNING_OPSAETNING = 172,
    IDD_STATISTIK_LISTE = 174,
    IDD_PERSONALEGRUPPER = 180,
    IDD_IMPORTER_LOEN = 182,
    IDD_EKSPORT_EXCEL = 190,
    IDD_SMTP_OPSAETNING = 195,
    IDD_PDF_INDSTILLINGER = 201,
};
