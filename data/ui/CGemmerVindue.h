#pragma once

#include <string>
#include <wx/dialog.h>
#include <wx/weakref.h>

class wxStaticText;

/// The small wait note shown while a long operation runs; its caption and its text are
/// the same.
class CGemmerDlg : public wxDialog
{
public:
    enum
    {
        IDD = 206,
        ID_TEKST = 1843
    };

    CGemmerDlg(const std::string& text, wxWindow* parent);
    void SetTekst(const std::string& text);
    std::string GetTekst() const;

private:
    wxStaticText* m_tekst;
};

/// Owns at most one open wait note. Show returns at once; the caller goes on with its
/// long work on the same thread and ends the note with Close (or the destructor).
class CGemmerVindue
{
public:
    CGemmerVindue() = default;
    /// Close(0).
    virtual ~CGemmerVindue();
    CGemmerVindue(const CGemmerVindue&) = delete;
    CGemmerVindue& operator=(const CGemmerVindue&) = delete;

    /// Replaces an open note by a new one showing the text, centred on the main window.
    void Show(const std::string& text);
    /// Waits the milliseconds, then ends the note; nothing (and no wait) when none is open.
    void Close(int milliseconds);
    /// The open note, or null.
    CGemmerDlg* GetNote() const { return m_note.get(); }

private:
    wxWeakRef<CGemmerDlg> m_note;
};
