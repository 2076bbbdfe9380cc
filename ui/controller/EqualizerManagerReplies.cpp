// Device replies into the model and the controls, on the UI thread. Each message kind has a table of
// sub-commands; each row reads its record or value through the reply table (devicelink/ReplyTable.h),
// so a row and the decoder cannot disagree on what lParam is. The record belongs to the message and is
// freed after the handler returns, on every path.
//
// Records carry a scene: 0 is the live Profile, whose controls are refreshed; 1..10 a scene Profile,
// changed silently. Indexes from the device are checked before anything is stored.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "devicelink/Log.h"
#include "devicelink/ReplyTable.h"
#include "engine/ModelCapabilities.h"
#include "engine/OutputTypes.h"
#include "toolkit/LanguageTables.h"
#include "ui/controller/ControlText.h"
#include "ui/controller/EqualizerManager.h"
#include "ui/dialogs/CMsgWnd.h"

namespace {

using M = EqualizerManager;

constexpr int kLastScene = 10;
constexpr int kLastSource = 6;

bool IsChannel(int channel) { return channel >= 0 && channel < MAX_OUTPUT_CHANNELS; }

// The Profile a record's scene addresses, or null for a scene above 10.
Profile* ProfileOfScene(M& m, int scene) {
    if (scene < 0 || scene > kLastScene) return nullptr;
    return &m.profiles[static_cast<std::size_t>(scene)];
}

// One row of a message's table: a sub-command and what to do with its record or value.
using RowHandler = void (*)(M&, UINT message, WPARAM sub, LPARAM lParam);
struct ReplyRowHandler {
    int sub;
    RowHandler run;
};

template <class Record>
using RecordHandler = void (*)(M&, const Record&);
using ValueHandler = void (*)(M&, int);

template <class Record, RecordHandler<Record> Handle>
void RunRecord(M& m, UINT message, WPARAM sub, LPARAM lParam) {
    if (const Record* record = ReplyAs<Record>(message, sub, lParam)) Handle(m, *record);
}

template <ValueHandler Handle>
void RunValue(M& m, UINT message, WPARAM sub, LPARAM lParam) {
    if (const std::optional<int> value = ReplyValue(message, sub, lParam)) Handle(m, *value);
}

// A record for one channel of one scene: the handler gets the Profile, and whether it is the live one.
template <class Record>
using ChannelHandler = void (*)(M&, Profile&, bool live, const Record&);

template <class Record, ChannelHandler<Record> Handle>
void OnChannelRecord(M& m, const Record& r) {
    Profile* p = ProfileOfScene(m, r.scene);
    if (!p || !IsChannel(r.channel)) return;
    Handle(m, *p, p == &m.Live(), r);
}

template <class Record, ChannelHandler<Record> Handle>
constexpr RowHandler ChannelRow = &RunRecord<Record, &OnChannelRecord<Record, Handle>>;

void Dispatch(M& m, std::span<const ReplyRowHandler> rows, UINT message, int sub, LPARAM lParam) {
    const auto row = std::ranges::find(rows, sub, &ReplyRowHandler::sub);
    if (row != rows.end()) row->run(m, message, static_cast<WPARAM>(sub), lParam);
}

// DSP values of the live settings.

void OnSource(M& m, int value) {
    const int index = value >= 0x51 && value <= 0x57 ? value - 0x51 : 4;
    m.Live().source = index;
    const auto* button = std::ranges::find(SOURCE_BUTTON_INDEX, index);
    if (button != SOURCE_BUTTON_INDEX.end())
        m.sourceButtons[static_cast<std::size_t>(button - SOURCE_BUTTON_INDEX.begin())].Selected(true, false);
}

void OnMainVolume(M& m, int value) {
    m.Live().mainVolume = value;
    m.mainVolumeSlider.SetValue(value);
    m.mainVolumeEdit.SetText(VolumeText(value, m.mainVolumeSlider.IsAtMinimum()));
}

void OnMainMute(M& m, int value) {
    m.Live().mainVolumeMute = value;
    m.mainMute.Selected(value != 0, false);
}

void OnInputThreshold(M& m, int value) { m.Live().inputThreshold = value; }

// DSP records.

void OnCrossover(M& m, Profile& p, bool live, const DspFilterReply& r) {
    Crossover& x = p.channels[static_cast<std::size_t>(r.channel)].crossover;
    x.SetHpFs(r.hpFreq);
    x.SetHpSlope(r.hpSlope);
    x.SetHpType(r.hpType);
    x.SetLpFs(r.lpFreq);
    x.SetLpSlope(r.lpSlope);
    x.SetLpType(r.lpType);
    if (!live || r.channel != p.currChannel) return;
    // What was stored, after the setters' limits. Selecting another item runs the crossover handlers
    // (the toolkit sends "itemselect"), which find the model already holding it.
    m.hpSlope.SelectItem(x.GetHpSlope());
    m.hpFreq.SetText(FormatText(L"%dHz", x.GetHpFs()));
    m.hpType.SelectItem(x.GetHpType());
    m.lpSlope.SelectItem(x.GetLpSlope());
    m.lpFreq.SetText(FormatText(L"%dHz", x.GetLpFs()));
    m.lpType.SelectItem(x.GetLpType());
}

void OnEqBand(M& m, Profile& p, bool live, const DspEqReply& r) {
    const int bands = std::min(p.GetEqSize(r.channel), p.GetBandCapacity(r.channel));
    if (r.band < 0 || r.band >= bands) return;
    EqBand& band = p.GetEqBands(r.channel)[r.band];
    band.freq = r.freq;
    band.eqFactor = r.q;
    band.eqGain = r.gain;
    if (!live) return;
    band.enable = 1;
    if (r.channel != p.currChannel) return;
    const auto b = static_cast<std::size_t>(r.band);
    const bool bypassed = p.channels[static_cast<std::size_t>(r.channel)].bypass == 1;
    const float shown = bypassed ? 0.0f : r.gain;
    m.eqSlider[b].SetValue(static_cast<int>(shown * 10.0f));
    m.eqFreq[b].SetText(FormatText(L"%d", r.freq));
    m.eqGain[b].SetText(FormatText(L"%.1f", static_cast<double>(shown)));
    m.eqQ[b].SetText(FormatText(L"%.2f", static_cast<double>(r.q)));
}

// cm and inch from whole microseconds, to the nearest whole number, halves away from zero.
std::wstring RoundedDelayText(float delayMs, int unit) {
    const int us = static_cast<int>(delayMs * 1000.0f);
    switch (unit) {
        case DELAY_UNIT_CM:
            return FormatText(L"%d", static_cast<int>(std::round(static_cast<float>(us) * 519.0f / 15.0f / 1000.0f)));
        case DELAY_UNIT_INCH:
            return FormatText(L"%d", static_cast<int>(std::round(static_cast<float>(us) * 204.0f / 15.0f / 1000.0f)));
        default:
            return FormatText(L"%.3f", static_cast<double>(delayMs));
    }
}

void OnDelay(M& m, Profile& p, bool live, const DspDelayReply& r) {
    p.channels[static_cast<std::size_t>(r.channel)].delay = r.delay;
    if (!live) return;
    const auto c = static_cast<std::size_t>(r.channel);
    m.chDelayEdit[c].SetText(RoundedDelayText(r.delay, m.delayUnit));
    LogPrintW(L"update UI ch_delay->ch = %d, Delay %.3f\n", r.channel, static_cast<double>(r.delay));
    m.chDelaySlider[c].SetValue(static_cast<int>(r.delay * 1000.0f));
}

void OnTrim(M& m, Profile& p, bool live, const DspTrimReply& r) {
    const int gain = static_cast<int>(r.trim);
    p.channels[static_cast<std::size_t>(r.channel)].gain = gain;
    if (!live) return;
    const auto c = static_cast<std::size_t>(r.channel);
    m.chVolumeSlider[c].SetValue(static_cast<int>(r.trim * 10.0f));
    LogPrintW(L"set channel %d volume to %.1fdB\n", r.channel, static_cast<double>(r.trim));
    m.chVolumeEdit[c].SetText(VolumeText(gain, m.chVolumeSlider[c].IsAtMinimum()));
}

void OnChannelMute(M& m, Profile& p, bool live, const DspChannelValueReply& r) {
    p.channels[static_cast<std::size_t>(r.channel)].mute = r.value;
    if (live) m.chMute[static_cast<std::size_t>(r.channel)].Selected(r.value != 0, false);
}

void OnChannelPhase(M& m, Profile& p, bool live, const DspChannelValueReply& r) {
    const int phase = static_cast<signed char>(r.value & 0xFF);
    p.channels[static_cast<std::size_t>(r.channel)].phase = phase;
    if (!live) return;
    m.chPhase[static_cast<std::size_t>(r.channel)].Selected(phase != 0, false);
    LogPrintW(L"channel %d phase seleted %d\n", r.channel, phase);
}

void OnMix(M& m, const DspMixReply& r) {
    Profile* p = ProfileOfScene(m, r.scene);
    if (!p || r.source < 0 || r.source > kLastSource || !IsChannel(r.channel)) return;
    p->inputs[static_cast<std::size_t>(r.source)][static_cast<std::size_t>(r.channel)] = r.inputMask;
}

void OnOutputType(M& m, Profile& p, bool live, const DspChannelValueReply& r) {
    if (live) LogPrintW(L"DSP_CH_TYPE ch(%d), type(%d)\n", r.channel, r.value);
    p.outputs[static_cast<std::size_t>(r.channel)] = r.value;
    if (!live) return;
    const int outputs = M::OutputCount();
    m.ShowOutputLabels(outputs);
    m.ShowSpeakerMarksOfOutputs(outputs);
}

void OnEqBypass(M& m, Profile& p, bool live, const DspChannelValueReply& r) {
    p.channels[static_cast<std::size_t>(r.channel)].bypass = static_cast<std::uint8_t>(r.value);
    if (live && r.channel == p.currChannel) m.bypassButton.SetText(r.value == 0 ? L"${bypass_eq}" : L"${restore_eq}");
}

void SetOutputButtonsEnabled(M& m, int outputs, bool enabled) {
    for (int i = 0; i < outputs; ++i) m.chOutputButton[static_cast<std::size_t>(i)].SetEnabled(enabled);
}

void Unlink(M& m, Profile& live, int outputs) {
    live.linkMode = 0;
    m.linkButton.SetSelected(false);
    for (int i = 0; i < outputs; ++i) live.linkOutputs[static_cast<std::size_t>(i)] = -1;
}

// The main window re-selects the current channel on this click (SetCurChannelChange), which refreshes
// the crossover, the band rows and the curves from the model the reply has just changed.
void ReselectCurrentChannel(M& m) { RefAt(m.chEnable, m.Live().currChannel).Activate(); }

void OnLink(M& m, const DspLinkReply& r) {
    Profile* p = ProfileOfScene(m, r.scene);
    if (!p) return;
    if (p != &m.Live()) {
        p->linkMode = r.link == 1 ? 1 : 0;
        return;
    }
    Profile& live = *p;
    const int outputs = M::OutputCount();
    if (r.link == 1) {
        live.linkOutputs.fill(-1);
        live.linkMode = 1;
        m.linkButton.SetSelected(true);
        live.lockMode = 1;
        m.lockButton.SetSelected(true);
        SetOutputButtonsEnabled(m, outputs, false);
        for (int k = 0; k < outputs / 2; ++k) {
            const int from = r.pairs[k] >> 4;
            const int to = r.pairs[k] & 0x0F;
            if (from == to || from >= outputs || to >= outputs) continue;
            LogPrintW(L"channel link from %d to %d\n", from, to);
            live.linkOutputs[static_cast<std::size_t>(from)] = to;
            live.linkOutputs[static_cast<std::size_t>(to)] = from;
        }
    } else {
        Unlink(m, live, outputs);
    }
    ReselectCurrentChannel(m);
}

void OnLock(M& m, const DspLockReply& r) {
    Profile* p = ProfileOfScene(m, r.scene);
    if (!p) return;
    p->lockMode = r.lock == 1 ? 1 : 0;
    if (p != &m.Live()) return;
    Profile& live = *p;
    const int outputs = M::OutputCount();
    m.lockButton.SetSelected(live.lockMode == 1);
    SetOutputButtonsEnabled(m, outputs, live.lockMode == 0);
    if (live.lockMode == 1) return;
    if (live.linkMode == 1) {
        Unlink(m, live, outputs);
        m.link.CH_Link_Ctrl(0, 0, 0, nullptr, false);  // dropped while the queue is disabled
    }
    ReselectCurrentChannel(m);
}

void OnInputMixTrims(M& m, const DspInputMixTrimReply& r) {
    LogPrintW(L"DSP_INPUT_MIX_CH_TRIM source %d, in_ch %d out_ch_x %d, out_ch_y %d\n", r.source, r.input, r.firstOutput,
              r.lastOutput);
    Profile* p = ProfileOfScene(m, r.scene);
    if (!p || r.source < 0 || r.source > kLastSource || r.input < 0 || r.input >= MAX_SOURCE_INPUTS) return;
    const auto s = static_cast<std::size_t>(r.source);
    const auto i = static_cast<std::size_t>(r.input);
    // Only the outputs the record holds trims for, and that a Profile has.
    const int last = std::min({r.lastOutput, MAX_OUTPUT_CHANNELS - 1, r.firstOutput + int(std::size(r.trims)) - 1});
    for (int o = std::max(r.firstOutput, 0); o <= last; ++o) {
        const int trim = r.trims[o - r.firstOutput];
        const auto out = static_cast<std::size_t>(o);
        const bool mixed = (p->inputs[s][out] & (1 << r.input)) != 0;
        p->inputMixVolume[s][i][out] = trim <= 0 && mixed ? 100 : trim;
    }
}

void OnInputNoise(M&, const InputNoiseReply& r) {
    const int last = std::min(r.lastChannel, static_cast<int>(std::size(r.noise)) - 1);
    for (int c = std::max(r.firstChannel, 0); c <= last; ++c)
        std::printf("in_ch(%d): noise = %fdB\n", c, static_cast<double>(r.noise[c]));
    std::fflush(stdout);
}

constexpr std::array kDspRows = {
    ReplyRowHandler{DSP_SOURCE_SWITCH, &RunValue<OnSource>},
    ReplyRowHandler{DSP_VOLUME, &RunValue<OnMainVolume>},
    ReplyRowHandler{DSP_MUTE, &RunValue<OnMainMute>},
    ReplyRowHandler{DSP_FILTER_GET, ChannelRow<DspFilterReply, OnCrossover>},
    ReplyRowHandler{DSP_EQ_CH, ChannelRow<DspEqReply, OnEqBand>},
    ReplyRowHandler{DSP_DELAY_CH, ChannelRow<DspDelayReply, OnDelay>},
    ReplyRowHandler{DSP_TRIM_CH, ChannelRow<DspTrimReply, OnTrim>},
    ReplyRowHandler{DSP_MUTE_CH, ChannelRow<DspChannelValueReply, OnChannelMute>},
    ReplyRowHandler{DSP_PHASE_CH, ChannelRow<DspChannelValueReply, OnChannelPhase>},
    ReplyRowHandler{DSP_MIX_CH, &RunRecord<DspMixReply, OnMix>},
    ReplyRowHandler{DSP_CH_TYPE, ChannelRow<DspChannelValueReply, OnOutputType>},
    ReplyRowHandler{DSP_CH_LINK, &RunRecord<DspLinkReply, OnLink>},
    ReplyRowHandler{DSP_CH_LOCK, &RunRecord<DspLockReply, OnLock>},
    ReplyRowHandler{DSP_EQ_BYPASS, ChannelRow<DspChannelValueReply, OnEqBypass>},
    ReplyRowHandler{DSP_INPUT_MIX_CH_TRIM, &RunRecord<DspInputMixTrimReply, OnInputMixTrims>},
    ReplyRowHandler{DSP_INPUT_THRESHOLD, &RunValue<OnInputThreshold>},
    ReplyRowHandler{INPUT_NOISE, &RunRecord<InputNoiseReply, OnInputNoise>},
    // The subwoofer volume, the input trims, mutes, phases and EQ, and the trim and delay links are
    // not kept: the queue frees their records.
};

// MCU replies.

// A model from the handshake: its capabilities in one step, the live Profile reset to its defaults
// with its output count (both ways), and every Profile's band storage made to fit it.
void ApplyModel(M& m, int model, int index, const McuHandshakeReply& r) {
    Profile& live = m.Live();
    live.model = model;
    ModelCapabilities::Update([&](ModelCapabilities& c) {
        c = ModelCapabilitiesFor(model, c);
        c.modelIndex = index;
        c.currentModel = model;
    });
    const ModelCapabilities& caps = ModelCapabilities::Current();
    live.SetOutputCount(caps.outputCount == 6);  // resets the live Profile
    live.model = model;
    live.mcuVersion = r.mcuVersion;
    live.dspVersion = r.dspVersion;
    m.link.SetDeviceInfo(static_cast<BYTE>(model), caps.outputCount, caps.inputCount, 0);
    for (Profile& p : m.profiles) p.FollowModel();
}

void OnHandshake(M& m, const McuHandshakeReply& r) {
    const auto& ids = ModelCapabilities::modelIds;
    const auto found = std::ranges::find(ids, r.model);
    if (found != ids.end()) {
        ApplyModel(m, r.model, static_cast<int>(found - ids.begin()), r);
    } else if (m.link.handshakeOk.load() == 1) {
        const std::wstring text =
            FormatText(L"%ls %d", toolkit::language::Text(L"${device_not_match}").c_str(), r.model);
        ShowMsgWndWithButtons(m.mainWnd, L"${tips}", text.c_str(), L"${confirm}", nullptr, nullptr, 1);
    } else {
        ApplyModel(m, r.model, 0, r);  // a refusal was reported in between
    }
}

void OnFlashVersion(M& m, const McuFlashVersionReply& r) {
    std::ranges::copy(r.version, m.Live().flashVersion.begin());
}

void OnPowerOffDelay(M& m, int value) { m.Live().powerOffDelay = value; }

constexpr std::array kMcuRows = {
    ReplyRowHandler{MCU_HANDSHAKE, &RunRecord<McuHandshakeReply, OnHandshake>},
    ReplyRowHandler{MCU_GET_DSPFLASH_VER, &RunRecord<McuFlashVersionReply, OnFlashVersion>},
    ReplyRowHandler{MCU_POWER_OFF_DELAY, &RunValue<OnPowerOffDelay>},
};

// Scene replies.

void OnSceneName(M& m, const SceneNameReply& r) {
    if (r.index < 0 || r.index >= SCENE_COUNT) return;
    // Up to the first zero byte, at most all 16 of them, then cut to the slot's 7 characters.
    char bytes[sizeof r.name + 1] = {};
    std::copy(std::begin(r.name), std::end(r.name), bytes);
    auto& name = m.sceneNames[static_cast<std::size_t>(r.index)];
    AnsiToWide(bytes, name.data(), static_cast<int>(name.size()));
    const auto& button = m.profileButtons[static_cast<std::size_t>(r.index)];
    button.SetText(name[0] != L'\0' ? std::wstring(name.data()) : FormatText(L"POS%d", r.index + 1));
}

void OnCurrentScene(M& m, int value) {
    m.currentScene = value;
    for (const auto& button : m.profileButtons) button.Selected(false, false);
    if (value >= 1 && value <= SCENE_COUNT) m.profileButtons[static_cast<std::size_t>(value - 1)].Selected(true, false);
}

constexpr std::array kSceneRows = {
    ReplyRowHandler{SCENE_NAME, &RunRecord<SceneNameReply, OnSceneName>},
    ReplyRowHandler{SCENE_CURRENT, &RunValue<OnCurrentScene>},
};

// Karaoke values, by sub-command 1..8.
constexpr std::array<int KtvSettings::*, 8> kKtvFields = {
    &KtvSettings::micVol,    &KtvSettings::musicVol,    &KtvSettings::howling,    &KtvSettings::echoLevel,
    &KtvSettings::echoDelay, &KtvSettings::reverbLevel, &KtvSettings::reverbTime, &KtvSettings::voiceChanger,
};

}  // namespace

void EqualizerManager::ReadDspValueCallback(int subCommand, LPARAM recordOrValue) {
    LogPrintW(L"ReadDspValueCallback 0x%02x\n", subCommand);
    Dispatch(*this, kDspRows, MSG_DSP_VALUE, subCommand, recordOrValue);
}

void EqualizerManager::ReadDspValueCallback(int subCommand, int value) {
    LogPrintW(L"ReadDspValueCallback 0x%02x\n", subCommand);
    if (subCommand >= 1 && subCommand <= static_cast<int>(kKtvFields.size()))
        Live().ktv.*kKtvFields[static_cast<std::size_t>(subCommand - 1)] = value;
}

void EqualizerManager::ReadMcuValueCallback(int subCommand, LPARAM recordOrValue) {
    LogPrintW(L"ReadMcuValueCallback 0x%02x\n", subCommand);
    Dispatch(*this, kMcuRows, MSG_MCU_VALUE, subCommand, recordOrValue);
}

void EqualizerManager::ReadSenceValueCallback(int subCommand, LPARAM recordOrValue) {
    LogPrintW(L"ReadSenceValueCallback 0x%02x\n", subCommand);
    Dispatch(*this, kSceneRows, MSG_SCENE_VALUE, subCommand, recordOrValue);
}
