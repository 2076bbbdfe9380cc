// The four reply windows of the link on the test thread, and every decoded message written as one line
// of text: "<window> <id>/<wParam> <fields>", so that tests compare whole tables of replies.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "devicelink/AppMessages.h"
#include "devicelink/Protocol.h"
#include "devicelink/ReplyRecords.h"
#include "devicelink/ReplyTable.h"
#include "tests/devicelink/LinkTestSupport.h"

namespace link_test {

// Formats into a fixed 512-byte buffer, so a text longer than 511 characters is cut short instead
// of running past the end. The arguments go through C varargs and have to match the format's
// conversions; a std::string cannot be passed, which is why array fields are appended with List
// outside the call.
inline std::string Format(const char* format, auto... args) {
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Prints the elements from..to, both ends included, or the whole array when no range is given. A
// `to` beyond the array stops at its last element and a `from` above `to` gives "[]". `from` is
// used as an index without a check, so it must not be negative.
template <class T, std::size_t N>
std::string List(const T (&values)[N], int from = 0, int to = static_cast<int>(N) - 1) {
    std::string out = "[";
    for (int i = from; i <= to && i < static_cast<int>(N); ++i) {
        // Compared with from and not with 0, so that a range starting at 2 does not open with a
        // comma.
        if (i > from) out += ",";
        // Chosen at compile time from the element type. Bytes are converted to int and so print as
        // numbers, not characters: 'C' appears as 67. Signed elements keep their sign.
        if constexpr (std::is_floating_point_v<T>)
            out += Format("%.1f", values[i]);
        else
            out += std::to_string(static_cast<int>(values[i]));
    }
    return out + "]";
}

// The record types share the name Describe so that the generic lambda in DescribeMessage finds the
// right overload from its type T; a new record type without an overload fails to compile there.
// Filters print as type/frequency/slope, so hp=1/80/2 is type 1 at 80 with slope 2.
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
// The pairs are printed as raw bytes with both channels packed into one number: 35 is 2 << 4 | 3,
// a link from 2 to 3.
inline std::string Describe(const DspLinkReply& r) {
    return Format("scene=%d link=%d pairs=", r.scene, r.link) + List(r.pairs);
}
inline std::string Describe(const DspLockReply& r) { return Format("scene=%d lock=%d", r.scene, r.lock); }
// The whole array is printed, not just firstChannel..lastChannel, so a stray value outside the
// range shows too. The round trips expect values to be indexed by channel: 1 and 0 written to
// channels 1..2 print as [0,1,0,...].
inline std::string Describe(const DspInputValuesReply& r) {
    return Format("scene=%d source=%d ch=%d..%d values=", r.scene, r.source, r.firstChannel, r.lastChannel) +
           List(r.values);
}
// Unlike the input values above, the trims are expected to count from firstOutput: a trim of 100
// for out=6..6 stands at trims[0], not trims[6].
inline std::string Describe(const DspInputMixTrimReply& r) {
    return Format("scene=%d source=%d input=%d out=%d..%d trims=", r.scene, r.source, r.input, r.firstOutput,
                  r.lastOutput) +
           List(r.trims);
}
inline std::string Describe(const InputNoiseReply& r) {
    return Format("ch=%d..%d noise=", r.firstChannel, r.lastChannel) + List(r.noise);
}
inline std::string Describe(const IrcDistanceReply& r) { return Format("ch=%d distance=%.2f", r.channel, r.distance); }
// Shares its record type with the overload below, so the type cannot select between them. It has a
// name of its own, and DescribeMessage picks it by sub-command.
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
// The lengths are passed as precisions, which limits how many characters are read; neither text
// needs a terminating zero within its length.
inline std::string Describe(const McuPasswordReply& r) {
    return Format("len=%d pwd=%.*s remark_len=%d remark=%.*s", r.len, r.len, r.pwd, r.remark_len, r.remark_len,
                  r.remark);
}

// Calls f.template operator()<T>() with the record type of a record kind.
template <class F>
void WithRecordType(ReplyCarries carries, F&& f) {
    // There is no default label, so a compiler with switch warnings can report a kind that has no
    // case. Value carries no record and returns without calling f. Since nothing is returned, f
    // has to hand its result out through a capture.
    switch (carries) {
        case ReplyCarries::Value:
            return;
        case ReplyCarries::DspFilter:
            return f.template operator()<DspFilterReply>();
        case ReplyCarries::DspEq:
            return f.template operator()<DspEqReply>();
        case ReplyCarries::DspDelay:
            return f.template operator()<DspDelayReply>();
        case ReplyCarries::DspTrim:
            return f.template operator()<DspTrimReply>();
        case ReplyCarries::DspChannelValue:
            return f.template operator()<DspChannelValueReply>();
        case ReplyCarries::DspMix:
            return f.template operator()<DspMixReply>();
        case ReplyCarries::DspLink:
            return f.template operator()<DspLinkReply>();
        case ReplyCarries::DspLock:
            return f.template operator()<DspLockReply>();
        case ReplyCarries::DspInputValues:
            return f.template operator()<DspInputValuesReply>();
        case ReplyCarries::DspInputMixTrim:
            return f.template operator()<DspInputMixTrimReply>();
        case ReplyCarries::InputNoise:
            return f.template operator()<InputNoiseReply>();
        case ReplyCarries::IrcDistance:
            return f.template operator()<IrcDistanceReply>();
        case ReplyCarries::IrcChannelValue:
            return f.template operator()<IrcChannelValueReply>();
        case ReplyCarries::IrcEq:
            return f.template operator()<IrcEqReply>();
        case ReplyCarries::IrcSpectrum:
            return f.template operator()<IrcSpectrumReply>();
        case ReplyCarries::SceneName:
            return f.template operator()<SceneNameReply>();
        case ReplyCarries::McuHandshake:
            return f.template operator()<McuHandshakeReply>();
        case ReplyCarries::McuFlashVersion:
            return f.template operator()<McuFlashVersionReply>();
        case ReplyCarries::McuPassword:
            return f.template operator()<McuPasswordReply>();
    }
}

// A window that writes each message it receives as a line of text; records are described during
// dispatch, before the queue frees them.
class DescribingWindow final : public platform::MessageHandler {
public:
    // name_ is declared before hwnd and is therefore set first; the window is registered with an
    // object that already has its name.
    explicit DescribingWindow(std::string name) : name_(std::move(name)), hwnd(platform::RegisterWindow(*this)) {}
    ~DescribingWindow() { platform::UnregisterWindow(hwnd); }
    // The registration refers to this very object, so a copy would share the handle and unregister
    // it a second time.
    DescribingWindow(const DescribingWindow&) = delete;
    DescribingWindow& operator=(const DescribingWindow&) = delete;

    LRESULT HandleMessage(UINT id, WPARAM wParam, LPARAM lParam) override {
        lines_.push_back(name_ + " " + std::to_string(id) + "/" + std::to_string(wParam) + " " +
                         DescribeMessage(id, wParam, lParam));
        return 0;
    }

    // Runs the waiting messages first, so lines_ is complete, then hands the lines over and leaves
    // an empty list. A second call returns just what arrived in between.
    std::vector<std::string> Take() {
        platform::DispatchPendingMessages();
        return std::exchange(lines_, {});
    }

private:
    // Reads the record through the reply table, so a decoder whose records disagree with the table
    // shows here as a missing or wrong description.
    static std::string DescribeMessage(UINT id, WPARAM w, LPARAM l) {
        // A message without a row has no known record type, so its lParam is printed as a number
        // and never followed as a pointer. Value rows take the same path: -45 prints as
        // "lParam=-45".
        const std::optional<ReplyCarries> carries = ReplyCarriesFor(id, static_cast<int>(w));
        if (!carries || *carries == ReplyCarries::Value) return "lParam=" + std::to_string(l);
        // Stays as it is when ReplyAs refuses the message, which makes the comparison fail with a
        // readable line instead of a null dereference.
        std::string text = "no record";
        WithRecordType(*carries, [&]<class T>() {
            const T* record = ReplyAs<T>(id, w, l);
            if (!record) return;
            // Has to be decided at compile time: DescribeTrim accepts this one type, and the call
            // would not compile for the others.
            if constexpr (std::is_same_v<T, IrcChannelValueReply>)
                text = w == IRC_CH_TRIM ? DescribeTrim(*record) : Describe(*record);
            else
                text = Describe(*record);
        });
        return text;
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

    // The base class sets up first, because the lines below already use link. The model and output
    // count match the first row of the connect read-back test: 0x24 with 8 outputs.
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
        // The result is grouped by window, not by time of arrival. A scene acknowledgement posted
        // before a reply to the main window still comes after it in the list, and expected tables
        // must be written that way.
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
