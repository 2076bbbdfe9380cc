// Group 1 on the device's side: every DSP setting stored and reported back.
#include <algorithm>
#include <functional>

#include "simulator/DeviceProtocol.h"

namespace simulator {
namespace {

// The values are the sub-command bytes on the wire, compared directly with c.sub in HandleDsp.
// Gaps such as 0x1F and 0x25 end up in its default case.
enum DspSub : std::uint8_t {
    kSourceConfig = 0x00,
    kSourceSwitch = 0x01,
    kVolume = 0x02,
    kSubwooferVolume = 0x03,
    kMute = 0x04,
    kFilter = 0x05,
    kEq = 0x06,
    kDelay = 0x07,
    kTrim = 0x08,
    kMuteCh = 0x09,
    kPhase = 0x0A,
    kMix = 0x0B,
    kRemap = 0x0C,
    kChType = 0x0D,
    kLink = 0x0E,
    kLock = 0x0F,
    kBypass = 0x10,
    kEqReset = 0x11,
    kEqBypass = 0x12,
    kIrcCtrl = 0x13,
    kIrcDistance = 0x14,
    kIrcTrim = 0x15,
    kIrcEq = 0x16,
    kIrcSpkSize = 0x17,
    kIrcSpkPhase = 0x18,
    kIrcSpkLevel = 0x19,
    kIrcSpectrum = 0x1A,
    kIrcNoiseLevel = 0x1B,
    kIrcRta = 0x1C,
    kIrcTestMic = 0x1D,
    kIrcTestModule = 0x1E,
    kInputTrim = 0x20,
    kInputMute = 0x21,
    kInputPhase = 0x22,
    kInputEq = 0x23,
    kInputMixTrim = 0x24,
    kInputThreshold = 0x26,
    kInputNoise = 0x27,
    kMixTrimsToOutput = 0x28,
    kTrimLink = 0x30,
    kDelayLink = 0x31,
    kRemoteChannel = 0x32,
    kSub33 = 0x33,
};

// Stop and start are operation bytes that a kIrcCtrl set carries. Other operations are
// acknowledged without effect.
constexpr std::uint8_t kIrcStop = 0;
constexpr std::uint8_t kIrcStart = 1;
// A status and not an operation: a kIrcCtrl get reports it while no calibration is running.
constexpr std::uint8_t kIrcExit = 12;

std::uint8_t High(unsigned v) { return static_cast<std::uint8_t>(v >> 8); }
// Also encodes negative numbers: converted to unsigned and cut to the low byte, they leave as
// two's complement, so -40 becomes 0xD8.
std::uint8_t Low(unsigned v) { return static_cast<std::uint8_t>(v); }

// Consumes exactly six bytes in wire order. Callers read a band even when its number does not
// exist, so that the bytes after it stay aligned and the length check holds.
EqBandState ReadBand(PayloadReader& in) {
    EqBandState band;
    band.freq = in.U16();
    band.qWhole = in.U8();
    band.qTenths = in.U8();
    band.gainWhole = in.U8();
    band.gainTenths = in.U8();
    return band;
}

// The device reports Q with a hundredths byte.
void AddBand(DataReply& data, const EqBandState& b) {
    // The stored tenths are scaled to hundredths: Q 5.8, held as 5 and 8, goes out as 5, 80. A
    // band takes six bytes, which is the amount callers pass to Fits beforehand.
    data.Add(
        {High(b.freq), Low(b.freq), b.qWhole, static_cast<std::uint8_t>(b.qTenths * 10), b.gainWhole, b.gainTenths});
}

// The number n of channel, band or point indexes first..last that exist (below count).
template <class Each>
void ForRange(int first, int last, int count, Each&& each) {
    // The counter is an int, so a last of 255 still ends the loop. With first above last nothing
    // is visited.
    for (int n = first; n <= last && n < count; ++n) each(n);
}

}  // namespace

// The lambdas below serve the layouts that several sub-commands share; the other cases parse for
// themselves. A case opens one PayloadReader and returns, which runs the length check, so even
// fields it has no use for must be read. Setters store first and call Ack afterwards: a NOT_READY
// answer here does not mean that the value was left unchanged.
void DeviceProtocol::HandleDsp(const Frame& c, Response& r) {
    const bool set = c.op == kOpSet;
    const bool wideMasks = inputCount > 8;

    // The range layouts [scene, source, first, last, one value per channel]: sets store, gets report.
    using ByteOf = std::function<std::uint8_t&(DspScene&, std::uint8_t source, int channel)>;
    // byteOf maps a scene and channel to the byte concerned, so one body serves both directions.
    // count is the number of channels that exist, and byteOf must not be called with a channel at
    // or above it.
    const auto channelBytes = [&](const char* what, int count, const ByteOf& byteOf) {
        PayloadReader in(c.payload, r, what);
        // Declarators in one declaration are evaluated left to right, so the bytes are taken in
        // wire order. The same reads written as function arguments would have no fixed order.
        const std::uint8_t scene = in.U8(), source = in.U8(), first = in.U8(), last = in.U8();
        DspScene& s = Scene(scene, r);
        if (set) {
            // Runs over the whole range asked for and not just the channels that exist, since the
            // host sends a byte for each. With 6..9 and a count of 8, four bytes are read, two are
            // stored and two dropped.
            for (int ch = first; ch <= last; ++ch) {
                const std::uint8_t value = in.U8();
                if (ch < count) byteOf(s, source, ch) = value;
            }
            r.frames.push_back(Ack(c));
            return;
        }
        // The header echoes the range as asked, while values follow for existing channels only: a
        // get of 6..9 with a count of 8 returns 6, 9 in the header and two values.
        DataReply data(c, {scene, source, first, last});
        ForRange(first, last, count, [&](int ch) {
            if (data.Fits(1)) data.Add({byteOf(s, source, ch)});
        });
        r.frames.push_back(data.Take());
    };
    // [scene, link, count, count pairs] and [scene] -> [scene, link, outputCount / 2 pair bytes].
    const auto links = [&](const char* what, LinkState DspScene::*member) {
        PayloadReader in(c.payload, r, what);
        DspScene& s = Scene(in.U8(), r);
        LinkState& link = s.*member;
        if (!set) {
            // The scene byte was already consumed by the reader, so it is echoed from the payload
            // itself; an empty payload has no first byte and is answered with 0.
            DataReply data(c, {c.payload.empty() ? std::uint8_t{0} : c.payload[0], link.link});
            // Three pairs for the model with 6 outputs, four for those with 8. pairs holds four,
            // so the index stays inside it.
            for (int i = 0; i < OutputCount() / 2; ++i) data.Add({link.pairs[static_cast<std::size_t>(i)]});
            r.frames.push_back(data.Take());
            return;
        }
        // Clears the old table first, so pairs the host does not send again end up as 0.
        link = LinkState{};
        link.link = in.U8();
        const std::uint8_t count = in.U8();
        for (std::uint8_t i = 0; i < count; ++i) {
            const std::uint8_t from = in.U8(), to = in.U8();
            // Packs a pair into one byte: from 2, to 3 is stored as 0x23. Pairs beyond the fourth
            // are read but not kept.
            if (i < link.pairs.size()) link.pairs[i] = static_cast<std::uint8_t>((from & 0x0F) << 4 | (to & 0x0F));
        }
        r.frames.push_back(Ack(c));
    };
    // Calibration results, one byte per channel: [first, last] -> [first, last, values].
    const auto ircBytes = [&](const char* what, const std::array<std::uint8_t, kOutputs>& values) {
        PayloadReader in(c.payload, r, what);
        const std::uint8_t first = in.U8(), last = in.U8();
        DataReply data(c, {first, last});
        ForRange(first, last, kOutputs, [&](int ch) {
            if (data.Fits(1)) data.Add({values[static_cast<std::size_t>(ch)]});
        });
        r.frames.push_back(data.Take());
    };
    // A device-wide byte.
    const auto oneByte = [&](const char* what, std::uint8_t& value) {
        PayloadReader in(c.payload, r, what);
        if (set) {
            value = in.U8();
            r.frames.push_back(Ack(c));
        } else {
            r.frames.push_back(DataReply(c, {value}).Take());
        }
    };
    Calibration& irc = state.calibration;

    switch (c.sub) {
        case kSourceConfig: {
            PayloadReader in(c.payload, r, "Get_Source_Config");
            // The first byte is the number of sources and must match the count of ids after it.
            // 0x51 is also the source a fresh state starts on.
            r.frames.push_back(DataReply(c, {kSources, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57}).Take());
            return;
        }
        case kSourceSwitch:
            oneByte("Source_Switch_Ctrl", state.source);
            return;
        case kVolume: {
            // The host sends 6 - dB; the device reports dB.
            PayloadReader in(c.payload, r, "Main_Volume_Ctrl");
            if (set) {
                // A byte of 0 means +6 dB, 6 means 0 dB and 46 means -40 dB.
                state.mainVolumeDb = 6 - in.U8();
                r.frames.push_back(Ack(c));
            } else {
                // The signed value goes out as a two's-complement byte: -40 dB is 0xD8.
                r.frames.push_back(DataReply(c, {Low(static_cast<unsigned>(state.mainVolumeDb))}).Take());
            }
            return;
        }
        case kSubwooferVolume:
            oneByte("Subwoofer_Volume_Ctrl", state.subwooferVolume);
            return;
        case kMute:
            oneByte("Mute_Ctrl", state.mute);
            return;
        case kFilter: {
            PayloadReader in(c.payload, r, "Filter_Ctrl");
            // The fourth byte has two meanings: in a set it picks the filter of channel first, in
            // a get it is the last channel of a range.
            const std::uint8_t scene = in.U8(), source = in.U8(), first = in.U8(), third = in.U8();
            DspScene& s = Scene(scene, r);
            if (set) {
                const std::uint8_t filter = third;
                FilterState value;
                value.type = in.U8();
                value.freq = in.U16();
                value.slope = in.U8();
                // Filter 2 is the high-pass and 1 the low-pass. The check protects the index into
                // outputs; it comes after the value has been read, so the payload is consumed in
                // full, and the acknowledgement below goes out even when the command is faulty.
                if (first >= kOutputs || (filter != 1 && filter != 2))
                    r.problem = "Filter_Ctrl: channel " + std::to_string(first) + ", filter " + std::to_string(filter);
                else
                    (filter == 2 ? s.outputs[first].highPass : s.outputs[first].lowPass) = value;
                r.frames.push_back(Ack(c));
                return;
            }
            DataReply data(c, {scene, source, first, third});
            ForRange(first, third, kOutputs, [&](int ch) {
                const OutputState& o = s.outputs[static_cast<std::size_t>(ch)];
                // Both filters of a channel take eight bytes and are added together or not at all,
                // so a full frame never ends in the middle of a channel.
                if (data.Fits(8))
                    data.Add({o.highPass.type, High(o.highPass.freq), Low(o.highPass.freq), o.highPass.slope,
                              o.lowPass.type, High(o.lowPass.freq), Low(o.lowPass.freq), o.lowPass.slope});
            });
            r.frames.push_back(data.Take());
            return;
        }
        case kEq:
        case kInputEq: {
            // Output and input equalisers share this case. They differ in channel and band counts
            // and in the layout of a set.
            const bool input = c.sub == kInputEq;
            PayloadReader in(c.payload, r, input ? "Input_EQ" : "EQ");
            const std::uint8_t scene = in.U8(), source = in.U8(), channel = in.U8(), first = in.U8();
            DspScene& s = Scene(scene, r);
            const int channels = input ? kInputs : kOutputs;
            const int bands = input ? kInputBands : kBands;
            // Nothing is indexed until this is called, so it may be defined ahead of the channel
            // check. Calls must come after that check and with a band below bands.
            const auto bandAt = [&](int band) -> EqBandState& {
                return input ? s.inputs[channel].eq[static_cast<std::size_t>(band)]
                             : s.outputs[channel].eq[static_cast<std::size_t>(band)];
            };
            // Leaves without a frame, so the host gets a problem recorded and no answer. The
            // reader's destructor keeps this text.
            if (channel >= channels) {
                r.problem = "EQ channel " + std::to_string(channel);
                return;
            }
            // For an output the fourth byte is the band itself and its six bytes follow at once;
            // there is no last byte, which is why this branch comes before last is read.
            if (set && !input) {  // EQ_Ctrl: one band
                const EqBandState value = ReadBand(in);
                if (first < bands) bandAt(first) = value;
                r.frames.push_back(Ack(c));
                return;
            }
            const std::uint8_t last = in.U8();
            if (set) {  // Input_EQ_Ctrl: bands first..last
                // Six bytes are consumed for each band in the range, including those at or above
                // the eight an input has, which are then dropped.
                for (int band = first; band <= last; ++band) {
                    const EqBandState value = ReadBand(in);
                    if (band < bands) bandAt(band) = value;
                }
                r.frames.push_back(Ack(c));
                return;
            }
            DataReply data(c, {scene, source, channel, first, last});
            ForRange(first, last, bands, [&](int band) {
                // A band goes in whole or not at all. The header keeps the last band asked for, so
                // the number actually sent follows from the payload's length.
                if (data.Fits(6)) AddBand(data, bandAt(band));
            });
            r.frames.push_back(data.Take());
            return;
        }
        case kDelay: {
            PayloadReader in(c.payload, r, "Delay");
            const std::uint8_t scene = in.U8(), source = in.U8(), first = in.U8(), last = in.U8();
            DspScene& s = Scene(scene, r);
            if (set) {
                // A channel takes three bytes, milliseconds and then 16-bit microseconds. They are
                // read before the channel is checked, so that a channel that does not exist still
                // uses up its share.
                for (int ch = first; ch <= last; ++ch) {
                    const std::uint8_t ms = in.U8();
                    const std::uint16_t us = in.U16();
                    if (ch < kOutputs) {
                        s.outputs[static_cast<std::size_t>(ch)].delayMs = ms;
                        s.outputs[static_cast<std::size_t>(ch)].delayUs = us;
                    }
                }
                r.frames.push_back(Ack(c));
                return;
            }
            DataReply data(c, {scene, source, first, last});
            ForRange(first, last, kOutputs, [&](int ch) {
                const OutputState& o = s.outputs[static_cast<std::size_t>(ch)];
                if (data.Fits(3)) data.Add({o.delayMs, High(o.delayUs), Low(o.delayUs)});
            });
            r.frames.push_back(data.Take());
            return;
        }
        case kTrim: {
            // Stored as the attenuation the host sent, reported as a trim in dB (its negative).
            PayloadReader in(c.payload, r, "Trim");
            const std::uint8_t scene = in.U8(), source = in.U8(), first = in.U8(), last = in.U8();
            DspScene& s = Scene(scene, r);
            if (set) {
                for (int ch = first; ch <= last; ++ch) {
                    const auto value = static_cast<std::int8_t>(in.U8());
                    if (ch < kOutputs) s.outputs[static_cast<std::size_t>(ch)].attenuation = value;
                }
                r.frames.push_back(Ack(c));
                return;
            }
            DataReply data(c, {scene, source, first, last});
            ForRange(first, last, kOutputs, [&](int ch) {
                // attenuation is widened to int before the minus, so even -128 can be negated. An
                // attenuation of 10 leaves as 0xF6, which is -10.
                if (data.Fits(1))
                    data.Add({Low(static_cast<unsigned>(-s.outputs[static_cast<std::size_t>(ch)].attenuation))});
            });
            r.frames.push_back(data.Take());
            return;
        }
        case kMuteCh:
            // The return type has to be spelled out: without it the lambda would return a copy,
            // which cannot serve as the reference that ByteOf promises. The source is ignored, as
            // these settings exist once per scene; it is just echoed in the reply.
            channelBytes("Mute_Ch", kOutputs, [](DspScene& s, std::uint8_t, int ch) -> std::uint8_t& {
                return s.outputs[static_cast<std::size_t>(ch)].mute;
            });
            return;
        case kPhase:
            channelBytes("Phase", kOutputs, [](DspScene& s, std::uint8_t, int ch) -> std::uint8_t& {
                return s.outputs[static_cast<std::size_t>(ch)].phase;
            });
            return;
        case kChType:
            channelBytes("CH_Type", kOutputs, [](DspScene& s, std::uint8_t, int ch) -> std::uint8_t& {
                return s.outputs[static_cast<std::size_t>(ch)].type;
            });
            return;
        case kEqBypass:
            channelBytes("PEQ_Bypass", kOutputs, [](DspScene& s, std::uint8_t, int ch) -> std::uint8_t& {
                return s.outputs[static_cast<std::size_t>(ch)].eqBypass;
            });
            return;
        // The input settings are bounded by the 16 inputs the state holds, not by inputCount.
        case kInputTrim:
            channelBytes("Input_Trim", kInputs, [](DspScene& s, std::uint8_t, int ch) -> std::uint8_t& {
                return s.inputs[static_cast<std::size_t>(ch)].trim;
            });
            return;
        case kInputMute:
            channelBytes("Mute_Input_Ch", kInputs, [](DspScene& s, std::uint8_t, int ch) -> std::uint8_t& {
                return s.inputs[static_cast<std::size_t>(ch)].mute;
            });
            return;
        case kInputPhase:
            channelBytes("Input_Phase", kInputs, [](DspScene& s, std::uint8_t, int ch) -> std::uint8_t& {
                return s.inputs[static_cast<std::size_t>(ch)].phase;
            });
            return;
        case kMix: {
            PayloadReader in(c.payload, r, "Mix_Ch");
            const std::uint8_t scene = in.U8(), source = in.U8(), first = in.U8(), last = in.U8();
            DspScene& s = Scene(scene, r);
            // Here the source is an index of 0..6 into the masks and has to be checked, unlike in
            // the cases that merely echo it. An id such as 0x51 is refused, with no frame sent.
            if (source >= kSources) {
                r.problem = "Mix_Ch source " + std::to_string(source);
                return;
            }
            auto& masks = s.mixMasks[source];
            if (set) {
                for (int ch = first; ch <= last; ++ch) {
                    // The width of a mask depends on inputCount: channels 0..1 take two bytes with
                    // 6 inputs and four with 16. Reading with the wrong width would shift each
                    // mask after the first.
                    const std::uint16_t mask = wideMasks ? in.U16() : in.U8();
                    if (ch < kOutputs) masks[static_cast<std::size_t>(ch)] = mask;
                }
                r.frames.push_back(Ack(c));
                return;
            }
            DataReply data(c, {scene, source, first, last});
            ForRange(first, last, kOutputs, [&](int ch) {
                const std::uint16_t mask = masks[static_cast<std::size_t>(ch)];
                // The reply uses the same width as the set. The two conditions exclude each other,
                // so a channel adds one mask at most.
                if (wideMasks && data.Fits(2)) data.Add({High(mask), Low(mask)});
                if (!wideMasks && data.Fits(1)) data.Add({Low(mask)});
            });
            r.frames.push_back(data.Take());
            return;
        }
        case kRemap: {
            PayloadReader in(c.payload, r, "Remap_Ch");
            // third is the output channel in a set and the first channel of the range in a get,
            // where one more byte follows.
            const std::uint8_t scene = in.U8(), source = in.U8(), third = in.U8();
            DspScene& s = Scene(scene, r);
            if (set) {
                // The list has no length byte: whatever is left after the three header bytes
                // belongs to it, so this must come after those reads. An empty list is accepted
                // and clears the mapping.
                std::vector<std::uint8_t> inputs(in.Left());
                for (auto& b : inputs) b = in.U8();
                if (third < kOutputs) s.outputs[third].remap = std::move(inputs);
                r.frames.push_back(Ack(c));
                return;
            }
            const std::uint8_t last = in.U8();
            DataReply data(c, {scene, source, third, last});
            ForRange(third, last, kOutputs, [&](int ch) {
                const auto& remap = s.outputs[static_cast<std::size_t>(ch)].remap;
                // One byte per channel is reported: the first entry of its list, or 0 when it has
                // none. A list of 4, 5 reads back as 4.
                if (data.Fits(1)) data.Add({remap.empty() ? std::uint8_t{0} : remap[0]});
            });
            r.frames.push_back(data.Take());
            return;
        }
        case kLink:
            links("CH_Link", &DspScene::link);
            return;
        case kTrimLink:
            links("CH_Trim_Link", &DspScene::trimLink);
            return;
        case kDelayLink:
            links("CH_Delay_Link", &DspScene::delayLink);
            return;
        case kLock: {
            PayloadReader in(c.payload, r, "CH_Lock");
            const std::uint8_t scene = in.U8();
            DspScene& s = Scene(scene, r);
            if (set) {
                // The lock is one byte for the whole scene, not one per channel.
                s.lock = in.U8();
                r.frames.push_back(Ack(c));
            } else {
                r.frames.push_back(DataReply(c, {scene, s.lock}).Take());
            }
            return;
        }
        case kBypass: {
            PayloadReader in(c.payload, r, "Bypass");
            // third is the new bypass value in a set and the first channel of the range in a get.
            const std::uint8_t scene = in.U8(), source = in.U8(), third = in.U8();
            DspScene& s = Scene(scene, r);
            if (set) {
                s.bypass = third;
                r.frames.push_back(Ack(c));
                return;
            }
            const std::uint8_t last = in.U8();
            DataReply data(c, {scene, source, third, last});
            // There is a single flag per scene, so the same byte is repeated for each existing
            // channel in the range: 0..3 yields four equal bytes.
            ForRange(third, last, kOutputs, [&](int) {
                if (data.Fits(1)) data.Add({s.bypass});
            });
            r.frames.push_back(data.Take());
            return;
        }
        case kEqReset: {
            PayloadReader in(c.payload, r, "PEQ_Reset");
            const std::uint8_t scene = in.U8(), source = in.U8(), count = in.U8();
            DspScene& s = Scene(scene, r);
            if (set) {
                for (std::uint8_t i = 0; i < count; ++i) {
                    const std::uint8_t ch = in.U8();
                    // Taken from a fresh OutputState because its constructor spreads the bands
                    // over the ISO frequencies; default bands alone would sit at 1000 Hz. The
                    // channel's filters, delay and trim are kept.
                    if (ch < kOutputs) s.outputs[ch].eq = OutputState{}.eq;
                }
                r.frames.push_back(Ack(c));
                return;
            }
            // The get returns its four request bytes and no band data.
            r.frames.push_back(DataReply(c, {scene, source, count, in.U8()}).Take());
            return;
        }
        case kIrcCtrl: {
            PayloadReader in(c.payload, r, set ? "IRC_Ctrl" : "IRC_Get");
            if (set) {
                const std::uint8_t operation = in.U8();
                // The mask and the options do not influence the simulated run; they are read so
                // that the length check adds up.
                in.U16();  // channel mask
                in.U8();   // options
                // A start rewinds to the first scripted status, also during a run. A stop leaves
                // step alone, since the next start resets it.
                if (operation == kIrcStart) {
                    irc.running = true;
                    irc.step = 0;
                }
                if (operation == kIrcStop) irc.running = false;
                r.frames.push_back(Ack(c));
                return;
            }
            // The answer when nothing is running or the script is empty.
            CalibrationStatus now{kIrcExit, 0, 0, 0};
            if (irc.running && !irc.script.empty()) {
                // Each get moves the run on by one step. The index is held at the last entry, so
                // with the built-in 11 steps the eleventh get and those after it report status 10
                // and progress 100 until a stop. The emptiness test above keeps size() - 1 from
                // wrapping.
                now = irc.script[std::min(irc.step, irc.script.size() - 1)];
                ++irc.step;
            }
            // The third byte is a constant 0; CalibrationStatus has no field for it.
            r.frames.push_back(DataReply(c, {now.status, now.channel, 0, now.progress, now.failure}).Take());
            return;
        }
        case kIrcDistance: {
            PayloadReader in(c.payload, r, "IRC_Get_Distance");
            const std::uint8_t first = in.U8(), last = in.U8();
            DataReply data(c, {first, last});
            ForRange(first, last, kOutputs, [&](int ch) {
                const unsigned d = irc.distance[static_cast<std::size_t>(ch)];
                // Stored in hundredths and sent as whole and hundredths: 325 becomes 3, 25.
                if (data.Fits(2)) data.Add({static_cast<std::uint8_t>(d / 100), static_cast<std::uint8_t>(d % 100)});
            });
            r.frames.push_back(data.Take());
            return;
        }
        case kIrcTrim:
            ircBytes("IRC_Get_Trim", irc.trim);
            return;
        case kIrcSpkSize:
            ircBytes("IRC_Get_Spk_Size", irc.size);
            return;
        case kIrcSpkPhase:
            ircBytes("IRC_Get_Spk_Phase", irc.phase);
            return;
        case kIrcSpkLevel:
            ircBytes("IRC_Get_Spk_Level", irc.level);
            return;
        case kIrcNoiseLevel:
            ircBytes("IRC_Get_Noise_Level", irc.noise);
            return;
        case kIrcEq: {
            PayloadReader in(c.payload, r, "IRC_Get_EQ");
            const std::uint8_t channel = in.U8(), first = in.U8(), last = in.U8();
            DataReply data(c, {channel, first, last});
            // A channel that does not exist gets the header back without any bands, and no problem
            // is recorded, in contrast to the EQ case above.
            if (channel < kOutputs)
                ForRange(first, last, kBands, [&](int band) {
                    if (data.Fits(6)) AddBand(data, irc.eq[channel][static_cast<std::size_t>(band)]);
                });
            r.frames.push_back(data.Take());
            return;
        }
        case kIrcSpectrum: {
            PayloadReader in(c.payload, r, "IRC_Get_Spectrum");
            const std::uint8_t channel = in.U8(), first = in.U8(), last = in.U8();
            DataReply data(c, {channel, first, last});
            if (channel < kOutputs)
                ForRange(first, last, kSpectrumPoints, [&](int point) {
                    const SpectrumPoint& p = irc.spectrum[channel][static_cast<std::size_t>(point)];
                    // Five bytes per point, added together or not at all. The signed level parts
                    // are sent as two's complement: -2 and -50 leave as 0xFE and 0xCE.
                    if (data.Fits(5))
                        data.Add({High(p.freq), Low(p.freq), p.freqHundredths, static_cast<std::uint8_t>(p.level),
                                  static_cast<std::uint8_t>(p.levelHundredths)});
                });
            r.frames.push_back(data.Take());
            return;
        }
        case kIrcRta: {
            PayloadReader in(c.payload, r, "IRC_Get_RTA");
            // The reply is a data frame with an empty payload. The request should be empty too, as
            // nothing is read from it.
            r.frames.push_back(DataReply(c, {}).Take());
            return;
        }
        case kIrcTestMic:
            // Despite the label, a get is answered as well, since oneByte handles both directions.
            oneByte("IRC_Set_Test_Mic", irc.testMic);
            return;
        case kIrcTestModule:
            oneByte("IRC_Sel_Test_Module", irc.testModule);
            return;
        case kInputMixTrim: {
            PayloadReader in(c.payload, r, "Input_Mix_Trim");
            const std::uint8_t scene = in.U8(), source = in.U8(), input = in.U8(), first = in.U8(), last = in.U8();
            DspScene& s = Scene(scene, r);
            // Both numbers index mixTrims, so they are checked before the reference below is
            // taken. A bad one ends the command without a frame.
            if (source >= kSources || input >= kInputs) {
                r.problem = "Input_Mix_Trim source " + std::to_string(source) + ", input " + std::to_string(input);
                return;
            }
            auto& trims = s.mixTrims[source][input];
            if (set) {
                // One signed byte per output for a fixed input. Outputs from 8 up are read and
                // dropped.
                for (int out = first; out <= last; ++out) {
                    const auto trim = static_cast<std::int8_t>(in.U8());
                    if (out < kOutputs) trims[static_cast<std::size_t>(out)] = trim;
                }
                r.frames.push_back(Ack(c));
                return;
            }
            DataReply data(c, {scene, source, input, first, last});
            ForRange(first, last, kOutputs, [&](int out) {
                if (data.Fits(1)) data.Add({static_cast<std::uint8_t>(trims[static_cast<std::size_t>(out)])});
            });
            r.frames.push_back(data.Take());
            return;
        }
        case kMixTrimsToOutput: {
            PayloadReader in(c.payload, r, "Input_Mix_Trim_To_Output");
            // The same trims seen the other way round: the output is fixed and the range runs over
            // inputs. Inputs 0..5 to output 2 make a payload of 5 + 6 = 11 bytes and write
            // [source][0..5][2].
            const std::uint8_t scene = in.U8(), source = in.U8(), first = in.U8(), last = in.U8(), out = in.U8();
            DspScene& s = Scene(scene, r);
            for (int input = first; input <= last; ++input) {
                const auto trim = static_cast<std::int8_t>(in.U8());
                // Checked per value and not up front, so that the trims are consumed even if
                // nothing can be stored. An index out of range is skipped without a problem, and
                // the command is still acknowledged.
                if (source < kSources && input < kInputs && out < kOutputs)
                    s.mixTrims[source][static_cast<std::size_t>(input)][out] = trim;
            }
            r.frames.push_back(Ack(c));
            return;
        }
        case kInputThreshold: {
            PayloadReader in(c.payload, r, "Input_Threshold");
            if (set) {
                // The set carries just the threshold, while the get below carries a scene and a
                // source, which have no effect because the threshold is device-wide.
                state.inputThreshold = static_cast<std::int8_t>(in.U8());
                r.frames.push_back(Ack(c));
                return;
            }
            in.U8();  // scene
            in.U8();  // source
            r.frames.push_back(DataReply(c, {static_cast<std::uint8_t>(state.inputThreshold)}).Take());
            return;
        }
        case kInputNoise: {
            PayloadReader in(c.payload, r, "Get_Input_Noise");
            const std::uint8_t first = in.U8(), last = in.U8();
            DataReply data(c, {first, last});
            // Two bytes per input, the level as dB + 100 and then the tenths: a fresh input 0
            // reports 40, 0 for -60 dB.
            ForRange(first, last, kInputs, [&](int ch) {
                if (data.Fits(2))
                    data.Add({state.inputNoiseLevel[static_cast<std::size_t>(ch)],
                              state.inputNoiseTenths[static_cast<std::size_t>(ch)]});
            });
            r.frames.push_back(data.Take());
            return;
        }
        case kRemoteChannel: {
            PayloadReader in(c.payload, r, "Remote_CH");
            if (set) {
                // A 16-bit value, high byte first in both directions.
                state.remoteChannel = in.U16();
                r.frames.push_back(Ack(c));
            } else {
                r.frames.push_back(DataReply(c, {High(state.remoteChannel), Low(state.remoteChannel)}).Take());
            }
            return;
        }
        case kSub33: {
            PayloadReader in(c.payload, r, "Dsp_Sub33_Ctrl");
            // The byte is consumed for the length check and not stored; the command has no effect
            // beyond its acknowledgement.
            in.U8();
            r.frames.push_back(Ack(c));
            return;
        }
        default:
            // No frame is added, so an unknown sub-command goes unanswered and is visible only
            // through the problem text.
            r.problem = "DSP sub-command " + std::to_string(c.sub);
            return;
    }
}

}  // namespace simulator
