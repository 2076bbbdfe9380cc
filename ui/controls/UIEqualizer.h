// The main window's response-curve editor (layout tag "Curve", named "equalizer"): the response
// curves of the output channels, the current channel's bands as numbered handles, the selected
// band's value label and, in parametric mode, its two Q handles, and the crossover's corner
// frequencies as the markers "H" and "L".
//
// The user drags band points (gain; in parametric mode also frequency), Q handles and markers. The
// control changes its own copy of the values and reports each change synchronously: "equalizer_eq"
// with the band index in its user data, "equalizer_hp" and "equalizer_lp". The owner reads the values
// back (Bands, HpFreq, LpFreq) and usually pushes new bands and curves from inside the notification,
// and may move the keyboard focus; the control reads its own state afresh after every notification,
// and a drag goes on across a focus change. UI thread only.
//
// It takes the text attributes of the label ("font", "align", ...) and draws everything itself.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/ChannelConfig.h"
#include "engine/Profile.h"
#include "toolkit/Cursor.h"
#include "ui/controls/CurveView.h"
#include "ui/controls/EqualizerPlot.h"

class UIEqualizer : public CurveView {
public:
    static constexpr int kMaxBands = 31;
    static constexpr int kMaxChannels = MAX_OUTPUT_CHANNELS;
    static constexpr int kMaxCurveColours = 12;

    // What the control reports (TNotifyUI::sType): a band moved (its index in the control's user
    // data), the "H" marker moved, the "L" marker moved.
    static constexpr std::wstring_view kNotifyEq = L"equalizer_eq";
    static constexpr std::wstring_view kNotifyHp = L"equalizer_hp";
    static constexpr std::wstring_view kNotifyLp = L"equalizer_lp";

    // The capture state, from a button press on a handle to its release.
    static constexpr int INDEX_CAPTURED = 1;   // a band point
    static constexpr int FACTOR_CAPTURED = 2;  // a Q handle of the selected band
    static constexpr int HP_CAPTURED = 3;      // the "H" marker
    static constexpr int LP_CAPTURED = 4;      // the "L" marker

    UIEqualizer();

    std::wstring_view GetClass() const override;
    void DoEvent(toolkit::TEventUI& event) override;
    // "bypassfont", "curvecolor" and "curvelogo", then the label's text attributes.
    void SetAttribute(std::wstring_view name, std::wstring_view value) override;
    void DoPaint(toolkit::Canvas& canvas, const toolkit::Rect& dirty) override;

    // The current channel's bands (at most 31 of `count` are taken) and the selected band (-1: none);
    // the plot takes the control's position and everything is laid out again. No repaint of its own.
    void SetEqBands(std::span<const EqBand> bands, int count, int selected);
    // Corner frequencies of the markers; one outside MIN_FREQ ... MAX_FREQ hides its marker (-1).
    void setCurEqHpLp(int hp, int lp);
    // The curves of `count` channels (at most 8), the current channel and which channels are shown;
    // count 0 or less changes nothing. value is kept only.
    void SetCurves(std::span<const Curve> freq, std::span<const Curve> gain, int count, int current,
                   std::span<const int> show, float value);
    // Band points move in frequency and gain and have Q handles. No layout or repaint of its own.
    void SetParametricMode(bool on);

    // What the owner reads back.
    std::span<const EqBand> Bands() const { return std::span(m_bands).first(static_cast<std::size_t>(m_bandCount)); }
    int HpFreq() const { return mHpFreq; }
    int LpFreq() const { return mLpFreq; }
    int CurrentControlIndex() const { return mCurrentControlIndex; }
    bool IsParametricMode() const { return mDragAllDirection; }
    int CaptureState() const { return m_captureState; }
    bool IsLayoutDone() const { return m_layoutDone; }

    // Where the handles are, in window pixels, as the last layout placed them.
    const EqualizerPlot& Plot() const { return m_plot; }
    toolkit::Point BandPoint(int band) const;
    toolkit::Rect BandHandleRect(int band) const;
    const std::array<toolkit::Rect, 2>& QHandleRects() const { return m_qRects; }
    const toolkit::Rect& HpMarkerRect() const { return m_hpRect; }
    const toolkit::Rect& LpMarkerRect() const { return m_lpRect; }
    const std::wstring& LabelText() const { return m_label; }
    bool IsAllBypass() const { return m_allBypass; }
    std::span<const toolkit::ARGB> CurveColours() const {
        return std::span(m_curveColours).first(static_cast<std::size_t>(m_curveColourCount));
    }
    // The last value SetCurves was given.
    float CurveValue() const { return m_curveValue; }

private:
    // The selected band when it is one of the bands held, else -1.
    int SelectedBand() const;
    // The first band whose handle holds p, or -1.
    int HitBand(toolkit::Point p) const;
    bool OverQHandle(toolkit::Point p) const;

    void FullLayout();
    // The selected band's handle, value label and Q handles from its current point.
    void LayOutSelection();
    void LayOutMarkers();

    void OnButtonDown(toolkit::Point p);
    void OnMoveFree(toolkit::Point p);
    void OnMoveCaptured(toolkit::Point p);
    void OnButtonUp(toolkit::Point p);
    // The dragged band's point at p (already clamped to the plot).
    void MoveBandPoint(std::size_t band, toolkit::Point p);
    // Sends a notification; false when this control did not survive it.
    bool Report(std::wstring_view type);
    bool ReportBand(int band);
    void SetCursor(toolkit::CursorKind shape);

    void PaintGrid(toolkit::Canvas& canvas, int pen);
    void PaintCurves(toolkit::Canvas& canvas);
    void PaintHandles(toolkit::Canvas& canvas, int pen);

    std::array<EqBand, kMaxBands> m_bands{};
    int mHpFreq = -1;
    int mLpFreq = -1;
    toolkit::ARGB m_gridColour = 0xff444444;
    float m_curveValue = 0;
    int m_currentChannel = 0;
    EqualizerPlot m_plot;
    std::array<Curve, kMaxChannels> m_curveFreq{};
    std::array<Curve, kMaxChannels> m_curveGain{};
    std::array<bool, kMaxChannels> m_show{};
    int m_channelCount = 0;
    int m_bypassFont = -1;
    std::array<toolkit::ARGB, kMaxCurveColours> m_curveColours{};
    int m_curveColourCount = 0;
    bool m_layoutDone = false;
    int m_bandCount = 0;
    std::array<toolkit::Point, kMaxBands> m_bandPoints{};
    std::array<toolkit::Rect, kMaxBands> m_bandRects{};
    toolkit::Rect m_labelRect;
    std::wstring m_label;
    std::array<toolkit::Rect, 2> m_qRects{};
    int m_captureState = 0;
    int mCurrentControlIndex = -1;
    bool mDragAllDirection = false;
    std::wstring m_logo;
    toolkit::Rect m_hpRect;
    toolkit::Rect m_lpRect;
    bool m_allBypass = false;
};
