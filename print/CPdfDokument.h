#pragma once

#include "platform/CUniqueFd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <hpdf.h>

/// Owns one libharu document (HPDF_Doc) and frees it; move-only. Its pages, fonts and images
/// belong to the document and go with it. Errors go to the handler set last, so that one
/// document can serve several writers in turn.
class CPdfDokument
{
public:
    using ErrorHandler = void (*)(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* user);

    /// No document.
    CPdfDokument() = default;
    /// A new, empty document; holds none when libharu cannot make one.
    static CPdfDokument New();

    HPDF_Doc Get() const { return m_state ? m_state->doc : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    /// Empties the document for the next one of a run: pages, fonts, pictures and any
    /// encryption go, so that what follows is written as into a new document; the font
    /// definitions and encoders libharu has loaded stay. False (and no document held) when
    /// that fails.
    bool Renew();
    /// Sends libharu's errors to handler with user; null: they are dropped.
    void SetErrorHandler(ErrorHandler handler, void* user);
    /// The name under which a TrueType font file is loaded, to be embedded and written in
    /// UTF-8 (libharu's "UTF-8" encoder); empty when the file cannot be read whole as one,
    /// which is no error. Each file is loaded once in the document's life: Renew keeps it.
    std::string LoadTrueType(const std::string& file);
    /// True when every TrueType file loaded can still be read whole. libharu reads an
    /// embedded font's file again each time it saves, and from a file cut since it loaded
    /// (a font package replaced while a run goes on) writes the PDF without the font and
    /// reports nothing.
    bool FontsWhole() const;
    /// The file of the first loaded TrueType font that can no longer be read whole; "" when
    /// every one can.
    std::string FontNotWhole() const;

private:
    /// Kept at one address for the document's life: libharu hands it to every error.
    struct State
    {
        HPDF_Doc doc = nullptr;
        ErrorHandler handler = nullptr;
        void* user = nullptr;
        bool utf8 = false;
        /// The name of each TrueType file tried; empty for one that failed.
        std::map<std::string, std::string> trueType;
        /// Each loaded TrueType file, open as libharu holds it, and the length its tables
        /// need.
        struct LoadedFont
        {
            platform::file::CUniqueFd fd;
            std::uint64_t length = 0;
            std::string file;
        };
        std::vector<LoadedFont> loaded;
    };
    struct Free
    {
        void operator()(State* state) const;
    };
    static void Dispatch(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* state);

    std::unique_ptr<State, Free> m_state;
};
