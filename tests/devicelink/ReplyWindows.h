// The four reply windows of the link on the test thread, and every decoded message written as one line
// of text: "<window> <id>/<wParam> <fields>", so that tests compare whole tables of replies.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "devicelink/AppMessages.h"
#include "devicelink/Protocol.h"
#include "devicelink/ReplyRecords.h"
#include "tests/devicelink/LinkTestSupport.h"

namespace link_test {

inline std::string Format(const char* format, auto... args) {
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

template <class T, std::size_t N>
std::string List(const T (&values)[N], int from = 0, int to = static_cast<int>(N) - 1) {
    std::string out = "[";
    for (int i = from; i <= to && i < static_cast<int>(N); ++i) {
        if (i > from) out += ",";
        if constexpr (std::is_floating_point_v<T>)
            out += Format("%.1f", values[i]);
        else
            out += std::to_string(static_cast<int>(values[i]));
    }
    return out + "]";
}

inline std::string Describe(const DspFilterReply& r) {
    return Format("scene=%d ch=%d hp=%d/%d/%d lp=%d/%d/%d", r.scene, r.channel, r.hpType, r.hpFreq, r.hpSlope, r.lpType,
                  r.lpFreq, r.lpSlope);
}
inline std::string Describe(const DspEqReply& r) {
    return Format("scene=%d ch=%d band=%d freq=%d q=%.2f gain=%.2f", r.scene, r.channel, r.band, r.freq, r.q, r.gain);
}
inline std::string Describe(const DspDelayReply& r) {
    return Format("scene=%d ch=%d delay=%.3f", r.scene, r.channel, r.delay);
}
inline std::string Describe(const DspTrimReply& r) {
    return Format("scene=%d ch=%d trim=%.2f", r.scene, r.channel, r.trim);
}
inline std::string Describe(const DspChannelValueReply& r) {
    return Format("scene=%d ch=%d value=%d", r.scene, r.channel, r.value);
}
inline std::string Describe(const DspMixReply& r) {
    return Format("scene=%d source=%d ch=%d mask=0x%x", r.scene, r.source, r.channel, r.inputMask);
}
inline std::string Describe(const DspLinkReply& r) {
    return Format("scene=%d link=%d pairs=", r.scene, r.link) + List(r.pairs);
}
inline std::string Describe(const DspLockReply& r) { return Format("scene=%d lock=%d", r.scene, r.lock); }
inline std::string Describe(const DspInputValuesReply& r) {
    return Format("scene=%d source=%d ch=%d..%d values=", r.scene, r.source, r.firstChannel, r.lastChannel) +
           List(r.values);
}
inline std::string Describe(const DspInputMixTrimReply& r) {
    return Format("scene=%d source=%d input=%d out=%d..%d trims=", r.scene, r.source, r.input, r.firstOutput,
                  r.lastOutput) +
           List(r.trims);
}
inline std::string Describe(const InputNoiseReply& r) {
    return Format("ch=%d..%d noise=", r.firstChannel, r.lastChannel) + List(r.noise);
}
inline std::string Describe(const IrcDistanceReply& r) { return Format("ch=%d distance=%.2f", r.channel, r.distance); }
inline std::string DescribeTrim(const IrcChannelValueReply& r) { return Format("ch=%d trim=%.1f", r.channel, r.trim); }
inline std::string Describe(const IrcChannelValueReply& r) { return Format("ch=%d value=%d", r.channel, r.value); }
inline std::string Describe(const IrcEqReply& r) {
    return Format("ch=%d band=%d freq=%d q=%.2f gain=%.2f", r.channel, r.band, r.freq, r.q, r.gain);
}
inline std::string Describe(const IrcSpectrumReply& r) {
    return Format("ch=%d point=%d freq=%.2f level=%.2f", r.channel, r.point, r.freq, r.level);
}
inline std::string Describe(const SceneNameReply& r) {
    return Format("reserved=%d index=%d name=", r.reserved, r.index) + List(r.name);
}
inline std::string Describe(const McuHandshakeReply& r) {
    return Format("reserved=%d model=%d mcu=%d dsp=%d", r.reserved, r.model, r.mcuVersion, r.dspVersion);
}
inline std::string Describe(const McuFlashVersionReply& r) {
    return "reserved=" + List(r.reserved) + " version=" + List(r.version);
}
inline std::string Describe(const McuPasswordReply& r) {
    return Format("len=%d pwd=%.*s remark_len=%d remark=%.*s", r.len, r.len, r.pwd, r.remark_len, r.remark_len,
                  r.remark);
}

// A window that writes each message it receives as a line of text; records are described during
// dispatch, before the queue frees them.
class DescribingWindow final : public platform::MessageHandler {
public:
    explicit DescribingWindow(std::string name) : name_(std::move(name)), hwnd(platform::RegisterWindow(*this)) {}
    ~DescribingWindow() { platform::UnregisterWindow(hwnd); }
    DescribingWindow(const DescribingWindow&) = delete;
    DescribingWindow& operator=(const DescribingWindow&) = delete;

    LRESULT HandleMessage(UINT id, WPARAM wParam, LPARAM lParam) override {
        lines_.push_back(name_ + " " + std::to_string(id) + "/" + std::to_string(wParam) + " " +
                         DescribeMessage(id, wParam, lParam));
        return 0;
    }

    std::vector<std::string> Take() {
        platform::DispatchPendingMessages();
        return std::exchange(lines_, {});
    }

private:
    template <class T>
    static std::string Record(LPARAM lParam) {
        return Describe(*reinterpret_cast<const T*>(lParam));
    }

    static std::string DescribeMessage(UINT id, WPARAM w, LPARAM l) {
        if (id == MSG_DSP_VALUE) {
            switch (w) {
                case DSP_FILTER_GET:
                    return Record<DspFilterReply>(l);
                case DSP_EQ_CH:
                case DSP_INPUT_EQ_CH:
                    return Record<DspEqReply>(l);
                case DSP_DELAY_CH:
                    return Record<DspDelayReply>(l);
                case DSP_TRIM_CH:
                    return Record<DspTrimReply>(l);
                case DSP_MUTE_CH:
                case DSP_PHASE_CH:
                case DSP_CH_TYPE:
                case DSP_EQ_BYPASS:
                case INPUT_CH_PHASE:
                    return Record<DspChannelValueReply>(l);
                case DSP_MIX_CH:
                    return Record<DspMixReply>(l);
                case DSP_CH_LINK:
                case DSP_CH_TRIM_LINK:
                case DSP_CH_DELAY_LINK:
                    return Record<DspLinkReply>(l);
                case DSP_CH_LOCK:
                    return Record<DspLockReply>(l);
                case DSP_INPUT_TRIM_CH:
                case DSP_INPUT_CH_MUTE:
                    return Record<DspInputValuesReply>(l);
                case DSP_INPUT_MIX_CH_TRIM:
                    return Record<DspInputMixTrimReply>(l);
                case INPUT_NOISE:
                    return Record<InputNoiseReply>(l);
                default:
                    return "lParam=" + std::to_string(l);
            }
        }
        if (id == MSG_IRC_VALUE) {
            switch (w) {
                case DSP_IRC_DISTANCE:
                    return Record<IrcDistanceReply>(l);
                case IRC_CH_TRIM:
                    return DescribeTrim(*reinterpret_cast<const IrcChannelValueReply*>(l));
                case DSP_IRC_SPK_SIZE:
                case DSP_IRC_SPK_PHASE:
                case DSP_IRC_SPK_LEVEL:
                case DSP_IRC_NOISE_LEVEL:
                    return Record<IrcChannelValueReply>(l);
                case DSP_IRC_EQ:
                    return Record<IrcEqReply>(l);
                case DSP_IRC_SPECTRUM:
                    return Record<IrcSpectrumReply>(l);
                default:
                    return "lParam=" + std::to_string(l);  // a calibration status
            }
        }
        if (id == MSG_MCU_VALUE) {
            switch (w) {
                case MCU_HANDSHAKE:
                    return Record<McuHandshakeReply>(l);
                case MCU_GET_DSPFLASH_VER:
                    return Record<McuFlashVersionReply>(l);
                case MCU_PASSWORD:
                    return Record<McuPasswordReply>(l);
                default:
                    return "lParam=" + std::to_string(l);
            }
        }
        if (id == MSG_SCENE_VALUE && w == SCENE_NAME) return Record<SceneNameReply>(l);
        return "lParam=" + std::to_string(l);
    }

    std::string name_;

public:
    const HWND hwnd;

private:
    std::vector<std::string> lines_;
};

// A link on the simulated device whose four reply windows are test windows.
class ReplyTest : public LinkTest {
protected:
    explicit ReplyTest(LinkTimings timings = TestTimings()) : LinkTest(timings) {}

    void SetUp() override {
        LinkTest::SetUp();
        link->SetMsgWnd(mainWindow.hwnd);
        link->sceneWnd = sceneWindow.hwnd;
        link->ircWnd = ircWindow.hwnd;
        link->noiseWnd = noiseWindow.hwnd;
        link->SetDeviceInfo(0x24, 8, 6, 0);
    }

    // Everything the four windows received so far, in the order of the windows.
    std::vector<std::string> Received() {
        std::vector<std::string> all;
        for (DescribingWindow* w : {&mainWindow, &sceneWindow, &ircWindow, &noiseWindow})
            for (std::string& line : w->Take()) all.push_back(std::move(line));
        return all;
    }

    DescribingWindow mainWindow{"main"};
    DescribingWindow sceneWindow{"scene"};
    DescribingWindow ircWindow{"irc"};
    DescribingWindow noiseWindow{"noise"};
};

}  // namespace link_test
