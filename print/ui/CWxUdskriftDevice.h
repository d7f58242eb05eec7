#pragma once

#include "print/IUdskriftDevice.h"

#include <memory>
#include <wx/dc.h>
#include <wx/font.h>

/// The report writer's page on a wx device context: a printer or the print preview.
/// Logical units are the printer's dots, with the paper's top-left corner at (0, 0).
class CWxUdskriftDevice : public IUdskriftDevice
{
public:
    /// pageDots and pageMm give the paper's size; dotsPerInch the printer's vertical
    /// resolution, which turns points into dots.
    CWxUdskriftDevice(wxDC& dc, wxSize pageDots, wxSize pageMm, int dotsPerInch);
    ~CWxUdskriftDevice() override;

    int HorzRes() const override { return m_pageDots.x; }
    int VertRes() const override { return m_pageDots.y; }
    int HorzSize() const override { return m_pageMm.x; }
    int VertSize() const override { return m_pageMm.y; }

    void CreateFonts(const std::string& face, int points) override;
    void SelectFont(UdskriftFont font) override;
    void ReleaseFonts() override;
    int TextHeight() const override;
    int TextWidth(std::string_view text) const override;
    void DrawText(int x, int y, std::string_view text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawImage(int x, int y, int width, int height,
                   const platform::image::CImage& image) override;

private:
    wxFont MakeFont(const std::string& face, int points) const;

    wxDC& m_dc;
    wxSize m_pageDots;
    wxSize m_pageMm;
    int m_dotsPerInch;
    wxFont m_normal;
    wxFont m_large;
    wxFont m_bold;
    wxFont m_previous;
    bool m_fontsCreated = false;
};
