// Group 1 replies: one heap record per reported channel, band or point, posted to the window the reply
// belongs to (the calibration replies to ircWnd, the input noise to noiseWnd, everything else to
// mainWnd). A record whose window is gone is freed by the failed post.
#include <memory>

#include "devicelink/AppMessages.h"
#include "devicelink/FrameView.h"
#include "devicelink/Log.h"
#include "devicelink/McuLink.h"
#include "devicelink/ReplyRecords.h"
#include "devicelink/ReplyTable.h"
#include "devicelink/ValueCodec.h"
#include "platform/MessageQueue.h"

namespace {

constexpr std::size_t kGatheredItems = 16;  // the arrays of the records that gather several items

// Reads the byte as two's complement: 0xF6 gives -10.
int Signed(BYTE b) { return static_cast<signed char>(b); }
// Both bytes widen to int before the shift, so the result runs from 0 to 65535 and is never
// negative: 0x03 and 0xE8 give 1000.
int BE16(BYTE high, BYTE low) { return high << 8 | low; }

// Calls item(n, offset) for each number n from first to last whose item lies wholly in the frame; the
// item's bytes start at payload offset header + k x stride for the k-th number.
template <class Item>
void ForEachItem(const FrameView& f, int first, int last, std::size_t header, std::size_t stride, Item&& item) {
    // Counting in int lets the loop end when last is 255, where a byte counter would wrap. A first
    // above last yields no item. With first 2, last 4, header 4 and stride 3 the offsets are 4, 7
    // and 10.
    for (int n = first; n <= last; ++n) {
        const std::size_t at = header + static_cast<std::size_t>(n - first) * stride;
        // Offsets only grow, so once an item is cut off by the frame's end the later ones are too.
        // The items before it have been delivered already.
        if (!f.Carries(at, stride)) return;
        item(n, at);
    }
}

// The header line most range replies share: operation, scene, source, first and last channel.
void LogRangeHeader(const wchar_t* format, const FrameView& f) {
    // Each format passed in must take exactly these five integers in this order.
    LogPrintW(format, OP_DATA, f.P(0), f.P(1), f.P(2), f.P(3));
}

}  // namespace

// Decodes one group 1 frame and posts what it holds. After the operation check, the lambdas cover
// the layouts that several subcommands share, and the switch either calls one of them or decodes
// the payload itself. Offsets count from the start of the payload. Records are passed on by
// std::move, so nothing may use one after its PostReply call; the log lines therefore come first.
// The subcommand goes along in the message and tells the receiver which kind of value it got.
void McuLink::ParseDspReply(BYTE length, const BYTE* frame) {
    const FrameView f(length, frame);
    const BYTE sub = f.sub();
    // The layouts below apply to data frames. Another operation ends here, with a log line only
    // when it acknowledges the channel types.
    if (f.op() != OP_DATA) {
        if (sub == DSP_CH_TYPE && f.op() == OP_ACK) LogPrintW(L"DSP_CH_TYPE OP_ACK\n");
        return;
    }
    // Each handle is read once, so the records of one frame go to the same window even if the
    // handle is replaced meanwhile.
    const HWND main = mainWnd.load();
    const HWND irc = ircWnd.load();

    // Range replies of one byte per channel: [scene, source, first, last, value per channel].
    const auto channelValues = [&](const wchar_t* header, const wchar_t* itemLine, bool signedInLog) {
        // DSP_CH_TYPE passes null here and gets item lines only.
        if (header) LogRangeHeader(header, f);
        ForEachItem(f, f.P(2), f.P(3), 4, 1, [&](int channel, std::size_t at) {
            auto record = std::make_unique<DspChannelValueReply>();
            *record = {f.P(0), channel, f.P(at)};
            // The sign matters to the log alone: 0xFF is printed as -1 when signedInLog is set,
            // while the record is filled from the plain byte.
            LogPrintW(itemLine, channel, signedInLog ? Signed(f.P(at)) : f.P(at));
            PostReply(main, MSG_DSP_VALUE, sub, std::move(record));
        });
    };
    // Calibration replies of one byte per channel: [first, last, value per channel].
    const auto ircValues = [&](const wchar_t* header, const wchar_t* itemLine) {
        LogPrintW(header, f.P(0), f.P(1));
        ForEachItem(f, f.P(0), f.P(1), 2, 1, [&](int channel, std::size_t at) {
            // Filled by name because IrcChannelValueReply also has a trim, which IRC_CH_TRIM sets
            // and this path leaves at its default.
            auto record = std::make_unique<IrcChannelValueReply>();
            record->channel = channel;
            record->value = f.P(at);
            LogPrintW(itemLine, channel, f.P(at));
            PostReply(irc, MSG_IRC_VALUE, sub, std::move(record));
        });
    };
    // Equaliser bands: [scene, source, channel, first band, last band, 6 bytes per band].
    const auto eqBands = [&] {
        // Serves both DSP_EQ_CH and DSP_INPUT_EQ_CH, whose records differ only in the sub posted
        // with them. The bands start at offsets 5, 11, 17 and so on. The source is logged but not
        // put in the record.
        LogPrintW(L"DSP_EQ_CH OP=0x%x, scene =%d, source = %d, ch= %d, band=%d, band_end = %d\n", OP_DATA, f.P(0),
                  f.P(1), f.P(2), f.P(3), f.P(4));
        ForEachItem(f, f.P(3), f.P(4), 5, 6, [&](int band, std::size_t at) {
            auto record = std::make_unique<DspEqReply>();
            *record = {f.P(0),
                       f.P(2),
                       band,
                       BE16(f.P(at), f.P(at + 1)),
                       DecodeQ(f.P(at + 2), f.P(at + 3)),
                       DecodeGain(f.P(at + 4), f.P(at + 5))};
            LogPrintW(L"band(%d), freq(%d), Q(%1.2f), Gain(%.2f)\n", band, record->freq, record->q, record->gain);
            PostReply(main, MSG_DSP_VALUE, sub, std::move(record));
        });
    };
    // Links: [scene, link, outputCount / 2 pair bytes].
    const auto links = [&](const wchar_t* itemLine) {
        // One record takes the links of the frame. With outputCount 8, up to four bytes are read,
        // from offsets 2 to 5. The loop also stops at the end of the record's array and of the
        // frame, and entries not reached keep their default.
        auto record = std::make_unique<DspLinkReply>();
        record->scene = f.P(0);
        record->link = f.P(1);
        const std::size_t pairs = static_cast<std::size_t>(outputCount.load() / 2);
        for (std::size_t i = 0; i < pairs && i < sizeof record->pairs && f.Carries(2 + i, 1); ++i)
            record->pairs[i] = f.P(2 + i);
        LogPrintW(itemLine, record->scene, record->link);
        PostReply(main, MSG_DSP_VALUE, sub, std::move(record));
    };

    switch (sub) {
        case DSP_SOURCE_CONFIG: {
            // This reply is logged and goes to no window.
            const int count = f.P(0);
            LogPrintW(L"DSP_SOURCE_CONFIG update total source=%d -->\n", count);
            for (int i = 0; i < count; ++i) LogPrintW(L"source%d = %d\n", i, f.P(1 + static_cast<std::size_t>(i)));
            return;
        }
        case DSP_SOURCE_SWITCH:
            LogPrintW(L"DSP_SOURCE_SWITCH OP=0x%x, source = 0x%x\n", OP_DATA, f.P(0));
            // A single value is passed as a plain int, with no record allocated for it.
            PostReplyValue(main, MSG_DSP_VALUE, sub, f.P(0));
            return;
        case DSP_VOLUME:
            LogPrintW(L"DSP_VOLUME OP=0x%x, MVol = %d\n", OP_DATA, f.P(0));
            // The log line shows the raw byte but the window gets the signed one: 0xF6 is logged
            // as 246 and posted as -10.
            PostReplyValue(main, MSG_DSP_VALUE, sub, Signed(f.P(0)));
            return;
        case DSP_SUBWOOFER_VOLUME:
            LogPrintW(L"DSP_SUBWOOFER_VOLUME OP=0x%x, SUBW Vol = %d\n", OP_DATA, Signed(f.P(0)));
            PostReplyValue(main, MSG_DSP_VALUE, sub, Signed(f.P(0)));
            return;
        case DSP_MUTE:
            LogPrintW(L"DSP_MUTE OP=0x%x, MUTE = %d\n", OP_DATA, f.P(0));
            PostReplyValue(main, MSG_DSP_VALUE, sub, f.P(0));
            return;
        case DSP_FILTER_GET:
            LogRangeHeader(L"DSP_FILTER_GET OP=0x%x, scene =%d, source = 0x%x, from ch(%d) to ch_end(%d)\n", f);
            // Eight bytes per channel: type, two of frequency and slope for hp, then the same four
            // for lp. The second channel of the range thus starts at offset 12.
            ForEachItem(f, f.P(2), f.P(3), 4, 8, [&](int channel, std::size_t at) {
                auto record = std::make_unique<DspFilterReply>();
                *record = {f.P(0),
                           channel,
                           f.P(at),
                           BE16(f.P(at + 1), f.P(at + 2)),
                           f.P(at + 3),
                           f.P(at + 4),
                           BE16(f.P(at + 5), f.P(at + 6)),
                           f.P(at + 7)};
                LogPrintW(
                    L"ch(%d): hp_type = %d, hp_freq = %d, hp_slope = %d, lp_type = %d, lp_freq = %d, lp_slope = %d\n",
                    channel, record->hpType, record->hpFreq, record->hpSlope, record->lpType, record->lpFreq,
                    record->lpSlope);
                PostReply(main, MSG_DSP_VALUE, sub, std::move(record));
            });
            return;
        case DSP_EQ_CH:
            eqBands();
            return;
        case DSP_DELAY_CH:
            LogRangeHeader(L"DSP_DELAY_CH OP=0x%x, scene =%d, source = 0x%x, from ch(%d) to ch_end(%d)\n", f);
            // Three bytes per channel. The cast to 16 bits loses nothing, since BE16 stays within
            // 0 to 65535.
            ForEachItem(f, f.P(2), f.P(3), 4, 3, [&](int channel, std::size_t at) {
                auto record = std::make_unique<DspDelayReply>();
                *record = {f.P(0), channel,
                           DecodeDelay(f.P(at), static_cast<std::uint16_t>(BE16(f.P(at + 1), f.P(at + 2))))};
                LogPrintW(L"ch(%d), delay(%.3f)\n", channel, record->delay);
                PostReply(main, MSG_DSP_VALUE, sub, std::move(record));
            });
            return;
        case DSP_TRIM_CH:
            LogRangeHeader(L"DSP_TRIM_CH OP=0x%x, scene =%d, source = 0x%x, from ch(%d) to ch_end(%d)\n", f);
            // The trim is a signed whole number turned into a float: 0xFD becomes -3.0.
            ForEachItem(f, f.P(2), f.P(3), 4, 1, [&](int channel, std::size_t at) {
                auto record = std::make_unique<DspTrimReply>();
                *record = {f.P(0), channel, static_cast<float>(Signed(f.P(at)))};
                LogPrintW(L"ch(%d), trim(%.2f)\n", channel, record->trim);
                PostReply(main, MSG_DSP_VALUE, sub, std::move(record));
            });
            return;
        case DSP_MUTE_CH:
            channelValues(L"DSP_MUTE_CH OP=0x%x, scene =%d, source = 0x%x, from ch(%d) to ch_end(%d)\n",
                          L"ch(%d), mute(%d)\n", false);
            return;
        case DSP_PHASE_CH:
            channelValues(L"Get DSP_PHASE_CH OP=0x%x, scene =%d, source = 0x%x, from ch(%d) to ch_end(%d)\n",
                          L"ch(%d), phase(%d)\n", true);
            return;
        case DSP_MIX_CH: {
            LogRangeHeader(L"DSP_MIX_CH OP=0x%x, scene =%d, source = 0x%x, from ch(%d) to ch_end(%d)\n", f);
            // This must match the rule in Mix_Ch_Ctrl, as the width is not read from the frame.
            // With 10 inputs the second channel starts at offset 6, with 8 inputs at offset 5, so
            // a wrong inputCount would garble the masks.
            const bool wide = inputCount.load() > 8;
            ForEachItem(f, f.P(2), f.P(3), 4, wide ? 2 : 1, [&](int channel, std::size_t at) {
                auto record = std::make_unique<DspMixReply>();
                *record = {f.P(0), f.P(1), channel, wide ? BE16(f.P(at), f.P(at + 1)) : f.P(at)};
                LogPrintW(L"source(%d) ch(%d), mix(%d)\n", record->source, channel, record->inputMask);
                PostReply(main, MSG_DSP_VALUE, sub, std::move(record));
            });
            return;
        }
        case DSP_CH_TYPE:
            channelValues(nullptr, L"ch(%d), ch_type(%d)\n", false);
            return;
        case DSP_CH_LINK:
            // The three link replies give the same record type; sub is what tells them apart.
            links(L"scene(%d), link(%d)\n");
            return;
        case DSP_CH_TRIM_LINK:
            links(L"scene(%d), trim_link(%d)\n");
            return;
        case DSP_CH_DELAY_LINK:
            links(L"scene(%d), delay_link(%d)\n");
            return;
        case DSP_CH_LOCK: {
            auto record = std::make_unique<DspLockReply>();
            *record = {f.P(0), f.P(1)};
            LogPrintW(L"scene(%d), lock(%d)\n", record->scene, record->lock);
            PostReply(main, MSG_DSP_VALUE, sub, std::move(record));
            return;
        }
        case DSP_EQ_RESET:
            LogPrintW(L"DSP_EQ_RESET OP=0x%x, scene =%d, \n", OP_DATA, f.P(0));
            return;
        case DSP_EQ_BYPASS:
            channelValues(L"DSP_EQ_BYPASS OP=0x%x, scene =%d, source = 0x%x, from ch(%d) to ch_end(%d)\n",
                          L"ch(%d), bypass(%d)\n", false);
            return;
        case DSP_IRC_CTRL:
            // Status frames have a layout of their own, so the raw frame is passed on and viewed
            // afresh there.
            ParseIrcStatus(length, frame);
            return;
        case DSP_IRC_DISTANCE:
            LogPrintW(L"DSP_IRC_DISTANCE Update from ch(%d) to ch_end(%d) \n", f.P(0), f.P(1));
            // Whole units and hundredths: 3 and 25 give 3.25.
            ForEachItem(f, f.P(0), f.P(1), 2, 2, [&](int channel, std::size_t at) {
                auto record = std::make_unique<IrcDistanceReply>();
                *record = {channel, static_cast<float>(f.P(at) + f.P(at + 1) / 100.0)};
                LogPrintW(L"ch(%d), distance(%f)\n", channel, record->distance);
                PostReply(irc, MSG_IRC_VALUE, sub, std::move(record));
            });
            return;
        case IRC_CH_TRIM:
            LogPrintW(L"IRC_CH_TRIM Update from ch(%d) to ch_end(%d) \n", f.P(0), f.P(1));
            // Kept apart from ircValues because this byte goes into trim as a float and not into
            // value.
            ForEachItem(f, f.P(0), f.P(1), 2, 1, [&](int channel, std::size_t at) {
                auto record = std::make_unique<IrcChannelValueReply>();
                record->channel = channel;
                record->trim = static_cast<float>(f.P(at));
                LogPrintW(L"ch(%d), trim(%d)\n", channel, f.P(at));
                PostReply(irc, MSG_IRC_VALUE, sub, std::move(record));
            });
            return;
        case DSP_IRC_EQ:
            LogPrintW(L"DSP_IRC_EQ Update from ch(%d) from band(%d) to band_end(%d) \n", f.P(0), f.P(1), f.P(2));
            // The channel stands before the band range, so the bounds are at offsets 1 and 2 and
            // the first band at 3.
            ForEachItem(f, f.P(1), f.P(2), 3, 6, [&](int band, std::size_t at) {
                auto record = std::make_unique<IrcEqReply>();
                *record = {f.P(0), band, BE16(f.P(at), f.P(at + 1)), DecodeQ(f.P(at + 2), f.P(at + 3)),
                           DecodeGain(f.P(at + 4), f.P(at + 5))};
                LogPrintW(L"band(%d), freq(%d), Q(%1.2f), Gain(%.2f)\n", band, record->freq, record->q, record->gain);
                PostReply(irc, MSG_IRC_VALUE, sub, std::move(record));
            });
            return;
        case DSP_IRC_SPK_SIZE:
            ircValues(L"Get DSP_IRC_SPK_SIZE Update from ch(%d) to ch_end(%d)\n", L"ch(%d), size(%d)\n");
            return;
        case DSP_IRC_SPK_PHASE:
            ircValues(L"Get DSP_IRC_SPK_PHASE Update from ch(%d) to ch_end(%d)\n", L"ch(%d), phase(%d)\n");
            return;
        case DSP_IRC_SPK_LEVEL:
            ircValues(L"Get DSP_IRC_SPK_LEVEL Update from ch(%d) to ch_end(%d)\n", L"ch(%d), spk_level(%d)\n");
            return;
        case DSP_IRC_NOISE_LEVEL:
            ircValues(L"Get DSP_IRC_NOISE_LEVEL Update from ch(%d) to ch_end(%d)\n", L"ch(%d), noise level(%d)\n");
            return;
        case DSP_IRC_SPECTRUM:
            LogPrintW(L"DSP_IRC_SPECTRUM Update from band(%d) to band_end(%d) @ ch(%d) \n", f.P(1), f.P(2), f.P(0));
            // Five bytes per point: the frequency as a 16-bit whole and hundredths, the level as a
            // signed whole and signed hundredths. Both parts of a negative level carry the sign:
            // 0xF4 and 0xCE are -12 and -50, which gives -12.5.
            ForEachItem(f, f.P(1), f.P(2), 3, 5, [&](int point, std::size_t at) {
                auto record = std::make_unique<IrcSpectrumReply>();
                *record = {f.P(0), point, static_cast<float>(BE16(f.P(at), f.P(at + 1)) + f.P(at + 2) / 100.0),
                           static_cast<float>(Signed(f.P(at + 3)) + Signed(f.P(at + 4)) / 100.0)};
                LogPrintW(L"band(%d), freq(%f), Gain(%f)\n", point, record->freq, record->level);
                PostReply(irc, MSG_IRC_VALUE, sub, std::move(record));
            });
            return;
        case DSP_INPUT_TRIM_CH:
        case DSP_INPUT_CH_MUTE: {
            LogRangeHeader(sub == DSP_INPUT_TRIM_CH
                               ? L"DSP_INPUT_TRIM_CH OP=0x%x, scene =%d, source = 0x%x, from ch(%d) to ch_end(%d)\n"
                               : L"DSP_INPUT_CH_MUTE OP=0x%x, scene =%d, source = 0x%x, from ch(%d) to ch_end(%d)\n",
                           f);
            // Both replies gather their range into a single record. The empty braces below start
            // its array with zeros, so channels outside the range stay 0, and the record is posted
            // even when the frame holds no item.
            auto record = std::make_unique<DspInputValuesReply>();
            *record = {f.P(0), f.P(1), f.P(2), f.P(3), {}};
            ForEachItem(f, f.P(2), f.P(3), 4, 1, [&](int channel, std::size_t at) {
                // Indexed by the channel number itself, so channels 2 to 4 fill values[2] to
                // values[4]. A channel of 16 or more is logged but not stored.
                if (static_cast<std::size_t>(channel) < kGatheredItems) record->values[channel] = f.P(at);
                LogPrintW(L"ch(%d), trim(%d)\n", channel, f.P(at));
            });
            PostReply(main, MSG_DSP_VALUE, sub, std::move(record));
            return;
        }
        case INPUT_CH_PHASE:
            channelValues(L"Get INPUT_CH_PHASE OP=0x%x, scene =%d, source = 0x%x, from ch(%d) to ch_end(%d)\n",
                          L"ch(%d), phase(%d)\n", false);
            return;
        case DSP_INPUT_EQ_CH:
            LogPrintW(L"DSP_INPUT_EQ_CH OP=0x%x, scene =%d, \n", OP_DATA, f.P(0));
            eqBands();
            return;
        case DSP_INPUT_MIX_CH_TRIM: {
            LogPrintW(
                L"DSP_INPUT_MIX_CH_TRIM OP=0x%x, scene =%d, source = 0x%x, in_ch(%d) from out_ch(%d) to "
                L"out_ch_end(%d)\n",
                OP_DATA, f.P(0), f.P(1), f.P(2), f.P(3), f.P(4));
            LogPrintW(L"in_ch(%d) -> out_ch_x(%d) to out_ch_y(%d), ", f.P(2), f.P(3), f.P(4));
            auto record = std::make_unique<DspInputMixTrimReply>();
            *record = {f.P(0), f.P(1), f.P(2), f.P(3), f.P(4), {}};
            ForEachItem(f, f.P(3), f.P(4), 5, 1, [&](int output, std::size_t at) {
                // Counted from the first output, unlike the input values above: outputs 4 to 6
                // fill trims[0] to trims[2]. An index of 16 or more is only logged.
                const std::size_t k = static_cast<std::size_t>(output - f.P(3));
                if (k < kGatheredItems) record->trims[k] = static_cast<signed char>(f.P(at));
                LogPrintW(L"trim[%d]=(%d),", static_cast<int>(k), Signed(f.P(at)));
            });
            LogPrintW(L"\n");
            PostReply(main, MSG_DSP_VALUE, sub, std::move(record));
            return;
        }
        case DSP_INPUT_THRESHOLD:
            LogPrintW(L"input_threshold = %d\n", Signed(f.P(0)));
            PostReplyValue(main, MSG_DSP_VALUE, sub, Signed(f.P(0)));
            return;
        case INPUT_NOISE: {
            LogPrintW(L"INPUT_NOISE OP=0x%x, ch_x=%d, ch_y = %d\n", OP_DATA, f.P(0), f.P(1));
            auto record = std::make_unique<InputNoiseReply>();
            *record = {f.P(0), f.P(1), {}};
            ForEachItem(f, f.P(0), f.P(1), 2, 2, [&](int channel, std::size_t at) {
                // The first byte is shifted by 100 and the second adds tenths: 40 and 5 give 40 -
                // 100 + 0.5 = -59.5.
                const float noise = static_cast<float>(f.P(at) - 100 + f.P(at + 1) / 10.0);
                if (static_cast<std::size_t>(channel) < kGatheredItems) record->noise[channel] = noise;
                LogPrintW(L"noise[%d]=(%f),", channel, noise);
            });
            LogPrintW(L"\n");
            PostReply(noiseWnd.load(), MSG_DSP_VALUE, sub, std::move(record));
            return;
        }
        case DSP_REMOTE_CH:
            PostReplyValue(main, MSG_DSP_VALUE, sub, BE16(f.P(0), f.P(1)));
            return;
        default:
            return;  // not a reply this program decodes
    }
}

namespace {

// One row per status: its log line and which payload byte goes along in the message.
// ParseIrcStatus uses the status as the index, so moving or removing a row changes the meaning of
// others.
struct StatusName {
    // Used as the format string itself with no arguments, so it must contain no percent sign. The
    // failure row has no line end because the name of the failure follows it.
    const wchar_t* line;
    // Progress posts payload byte 3, Channel byte 1 and Failure byte 4.
    enum class Value { Progress, Channel, Failure } lParam;
};

// The calibration statuses 0 to 12.
constexpr StatusName kIrcStatuses[] = {
    {L"IRC_RET_START_TEST\n", StatusName::Value::Progress},
    {L"IRC_RET_SPK_STATUS_TEST\n", StatusName::Value::Progress},
    {L"IRC_RET_LEVEL_TEST\n", StatusName::Value::Progress},
    {L"IRC_RET_DELAY_TEST\n", StatusName::Value::Progress},
    {L"IRC_RET_TRIM_TEST\n", StatusName::Value::Progress},
    {L"IRC_RET_EQ_TEST\n", StatusName::Value::Progress},
    {L"IRC_RET_SPEAKER_RTA_TEST\n", StatusName::Value::Progress},
    {L"IRC_RET_SPEAKER_RTA_UPDATE\n", StatusName::Value::Channel},
    {L"IRC_RET_EQ_DATA_UPDATE\n", StatusName::Value::Channel},
    {L"IRC_RET_TEST_DATA_UPDATE\n", StatusName::Value::Progress},
    {L"IRC_RET_TEST_DONE\n", StatusName::Value::Progress},
    {L"IRC_RET_TEST_FAIL->", StatusName::Value::Failure},
    {L"IRC_RET_TEST_EXIT\n", StatusName::Value::Progress},
};

// The failure codes 0 to 5 of status 11.
constexpr const wchar_t* kIrcFailures[] = {L"IRC_FAIL_NO_VAR\n", L"IRC_FAIL_NO_MIC\n", L"IRC_FAIL_NO_SPEAKER\n",
                                           L"IRC_FAIL_DELAY\n",  L"IRC_FAIL_TRIM\n",   L"IRC_FAIL_EQ\n"};

}  // namespace

// [status, channel, -, progress, failure code]
void McuLink::ParseIrcStatus(BYTE length, const BYTE* frame) {
    const FrameView f(length, frame);
    const BYTE status = f.P(0);
    LogPrintW(L"DSP_IRC_CTRL Update Status = 0x%x, progress = %d\n", status, f.P(3));
    // A status above 12 has no row and is dropped after the log line above.
    if (status >= std::size(kIrcStatuses)) return;
    const StatusName& name = kIrcStatuses[status];
    LogPrintW(name.line);
    // Progress is the default; statuses 7 and 8 send the channel instead, and status 11 the
    // failure code.
    int value = f.P(3);
    if (name.lParam == StatusName::Value::Channel) value = f.P(1);
    if (name.lParam == StatusName::Value::Failure) {
        // Keeps the index inside the table: codes 0 to 5 have a name, and a higher one ends here
        // with nothing posted.
        if (f.P(4) >= std::size(kIrcFailures)) return;
        LogPrintW(kIrcFailures[f.P(4)]);
        value = f.P(4);
    }
    // The status takes the place that the subcommand has in the calls of ParseDspReply: status 11
    // with failure code 1 is posted as 11 and 1.
    PostReplyValue(ircWnd.load(), MSG_IRC_VALUE, status, value);
}
