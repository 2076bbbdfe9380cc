// What each window class of the program declares to the toolkit: its native class name, the key of
// its layout in "xml\res.xml" and the title its native window is created with. The title is not
// shown (the layouts draw their own captions); it is how windows are found, e.g. the open "msgwnd"
// prompt that a device arrival closes.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

enum class WindowKind {
    Main,
    About,
    AutoCal,
    ForceUpdate,
    Ktv,
    Loading,
    Mixer,
    MsgCheckBox,
    MsgLinkSel,
    MsgSetPwd,
    NameMsg,
    NoiseThreshold,
    PowerOffDelay,
    Scene,
    Msg,
    UpdateFw,
};

struct WindowClassInfo {
    WindowKind kind;
    std::wstring_view className;
    std::wstring_view nativeClassName;
    std::wstring_view layoutKey;
    std::wstring_view creationTitle;
};

inline constexpr std::array<WindowClassInfo, 16> kWindowClasses = {{
    {WindowKind::Main, L"CMainWnd", L"MainWnd", L"XML_MAIN", L"Korvane DSP Audio"},
    {WindowKind::About, L"CAboutWnd", L"AboutWnd", L"XML_ABOUT", L"msgwnd"},
    {WindowKind::AutoCal, L"CAutoCalWnd", L"AutoCalWnd", L"XML_AUTO_CAL", L"updatefwwnd"},
    {WindowKind::ForceUpdate, L"CForceUpdateWnd", L"ForceUpdateWnd", L"XML_FORCE_UPDATE", L"updatefwwnd"},
    {WindowKind::Ktv, L"CKtvWnd", L"KtvWnd", L"XML_KTV", L"msgwnd"},
    {WindowKind::Loading, L"CLoadingWnd", L"LoadingWnd", L"XML_LOADING", L"loadingwnd"},
    {WindowKind::Mixer, L"CMixerWnd", L"MixerWnd", L"XML_MIXER", L"MixerWnd"},
    {WindowKind::MsgCheckBox, L"CMsgCheckBoxWnd", L"MsgCheckBoxWnd", L"XML_CHECKBOX_MSG", L"msgcbwnd"},
    {WindowKind::MsgLinkSel, L"CMsgLinkSelWnd", L"CMsgLinkSelWnd", L"XML_LINK_SEL", L"msgcbwnd"},
    {WindowKind::MsgSetPwd, L"CMsgSetPwdWnd", L"CMsgSetPwdWnd", L"XML_SET_PASSWORD", L"namemsgwnd"},
    {WindowKind::NameMsg, L"CNameMsgWnd", L"NameMsgWnd", L"XML_MSG_NAME", L"namemsgwnd"},
    {WindowKind::NoiseThreshold, L"CNoiseThresholdWnd", L"NoiseThresholdWnd", L"XML_NOISE_THRESHOLD", L"msgwnd"},
    {WindowKind::PowerOffDelay, L"CPowerOffDelayWnd", L"PowerOffDelayWnd", L"XML_POWEROFF_DELAY", L"msgwnd"},
    {WindowKind::Scene, L"CSceneWnd", L"MsgWnd", L"XML_SENCE_PROFILE", L"scenewnd"},
    {WindowKind::Msg, L"CMsgWnd", L"MsgWnd", L"XML_MSG", L"msgwnd"},
    {WindowKind::UpdateFw, L"CUpdateFwWnd", L"UpdateFwWnd", L"XML_UPDATE_FW", L"updatefwwnd"},
}};

constexpr const WindowClassInfo& WindowClassOf(WindowKind kind) {
    return kWindowClasses[static_cast<std::size_t>(kind)];
}

// The table is indexed by kind: each row must sit at its own kind's place.
static_assert([] {
    for (std::size_t i = 0; i < kWindowClasses.size(); ++i)
        if (static_cast<std::size_t>(kWindowClasses[i].kind) != i) return false;
    return true;
}());
