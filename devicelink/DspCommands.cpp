// Group 1: the builders of every DSP setting and read.
#include "devicelink/CommandPayload.h"
#include "devicelink/Log.h"
#include "devicelink/McuLink.h"
#include "devicelink/ValueCodec.h"

namespace {

// The builders' fixed payload buffers.
constexpr std::size_t kSmallBuffer = 10;
// Four header bytes and 12 channels of three delay bytes fill it exactly: 4 + 12 x 3 = 40.
constexpr std::size_t kRangeBuffer = 40;
// Five header bytes and nine bands of six bytes make 59, so nine is the largest number of bands
// that fits.
constexpr std::size_t kInputEqBuffer = 60;
constexpr std::size_t kThresholdBuffer = 20;

// Appends one equaliser band as six bytes: the frequency in two, then Q and gain as a whole and a
// tenths byte each. EQ_Ctrl and Input_EQ_Ctrl share it, and the eqBands step of ParseDspReply
// reads the same order and size back, so a change here needs the matching change there.
void PutEqBand(CommandPayload& payload, int freq, float q, float gain) {
    const WholeAndTenths qBytes = EncodeQ(q);
    const WholeAndTenths gainBytes = EncodeGain(gain);
    payload.Put16(freq).Put(qBytes.whole).Put(qBytes.tenths).Put(gainBytes.whole).Put(gainBytes.tenths);
}

}  // namespace

// Builds and sends a setting for the channels first to last, both included: four header bytes,
// then what putOne appends for each channel. The caller's array starts at the first channel, not
// at channel 0: with first 2 and last 5, values[0] to values[3] are read, so it must hold last -
// first + 1 entries. A last below first sends the header alone. putOne must append the same number
// of bytes for each channel, because the payload states no width.
template <class Value, class PutOne>
void McuLink::RangeSet(const wchar_t* name, BYTE subcmd, int scene, int source, int first, int last,
                       const Value* values, bool syncMode, PutOne&& putOne) {
    CommandPayload payload(name, kRangeBuffer);
    payload.Put(scene).Put(source).Put(first).Put(last);
    for (int channel = first; channel <= last; ++channel) putOne(payload, channel, values[channel - first]);
    // The payload is given up here and must not be used afterwards. As the method returns nothing,
    // a caller doesn't learn whether the command went out.
    SendOrQueue(MCMD_DSP, subcmd, OP_SET, std::move(payload), syncMode);
}

// The read counterpart of RangeSet: the same four header bytes with OP_GET and no values. The
// result is what Exchange returns; channel values are posted to a window by ParseDspReply instead.
bool McuLink::RangeGet(const wchar_t* name, BYTE subcmd, int scene, int source, int first, int last) {
    CommandPayload payload(name, 4);
    payload.Put(scene).Put(source).Put(first).Put(last);
    return Exchange(MCMD_DSP, subcmd, OP_GET, payload, timings.replyTimeoutMs);
}

// Sends count channel pairs, read from the array as from, to, from, to, so it must hold 2 x count
// bytes. Two pairs give 3 + 4 = 7 payload bytes. The count goes out as the third byte, whereas the
// link reply has no count and begins its pair bytes at that place.
void McuLink::LinkSet(const wchar_t* name, BYTE subcmd, int scene, int link, int count, const BYTE* pairs,
                      bool syncMode) {
    LogPrintW(L"%ls scene(%d), link(%d), ch_count(%d)\n", name, scene, link, count);
    CommandPayload payload(name, kRangeBuffer);
    payload.Put(scene).Put(link).Put(count);
    for (int i = 0; i < count; ++i) {
        LogPrintW(L"from ch(%d) to ch(%d)\n", pairs[2 * i], pairs[2 * i + 1]);
        payload.Put(pairs[2 * i]).Put(pairs[2 * i + 1]);
    }
    SendOrQueue(MCMD_DSP, subcmd, OP_SET, std::move(payload), syncMode);
}

namespace {

// A one-value setter's payload.
CommandPayload OneValue(const wchar_t* name, int value) {
    CommandPayload payload(name, kSmallBuffer);
    payload.Put(value);
    return payload;
}

}  // namespace

void McuLink::Source_Switch_Ctrl(int sourceCode, bool syncMode) {
    LogPrintW(L"Source_Switch_Ctrl: source(0x%x)\n", sourceCode);
    SendOrQueue(MCMD_DSP, DSP_SOURCE_SWITCH, OP_SET, OneValue(L"Source_Switch_Ctrl", sourceCode), syncMode);
}

// ParseDspReply reads this setting back as a signed byte, so only volumes from -128 to 127 can
// return unchanged.
void McuLink::Main_Volume_Ctrl(int volume, bool syncMode) {
    SendOrQueue(MCMD_DSP, DSP_VOLUME, OP_SET, OneValue(L"Main_Volume_Ctrl", volume), syncMode);
}

void McuLink::Subwoofer_Volume_Ctrl(int volume, bool syncMode) {
    SendOrQueue(MCMD_DSP, DSP_SUBWOOFER_VOLUME, OP_SET, OneValue(L"Subwoofer_Volume_Ctrl", volume), syncMode);
}

void McuLink::Mute_Ctrl(int mute, bool syncMode) {
    SendOrQueue(MCMD_DSP, DSP_MUTE, OP_SET, OneValue(L"Mute_Ctrl", mute), syncMode);
}

// Sets one filter of one channel, picked by the filter argument. The payload order isn't the
// argument order: type goes before the two frequency bytes and slope comes last, eight bytes in
// all. The subcommand is the one Get_Filter uses; only the operation, OP_SET or OP_GET, tells the
// two apart.
void McuLink::Filter_Ctrl(int scene, int source, int channel, int filter, int freq, int slope, int type,
                          bool syncMode) {
    LogPrintW(L"Filter_Ctrl scene@(%d), source(%d), ch(%d), iFilter(%d), freq(%d), slope(%d), type(%d)\n", scene,
              source, channel, filter, freq, slope, type);
    CommandPayload payload(L"Filter_Ctrl", kSmallBuffer);
    payload.Put(scene).Put(source).Put(channel).Put(filter).Put(type).Put16(freq).Put(slope);
    SendOrQueue(MCMD_DSP, DSP_FILTER_GET, OP_SET, std::move(payload), syncMode);
}

// One band per call: four header bytes and the six of PutEqBand. Get_EQ uses the same subcommand
// but names a first and a last band, so its header has one byte more.
void McuLink::EQ_Ctrl(int scene, int source, int channel, int band, int freq, float q, float gain, bool syncMode) {
    LogPrintW(L"EQ_Ctrl: gain(%.2f) ,freqValue(%d) ,qValue(%f) @ band(%d) @channel(%d) @scene(%d)\n", gain, freq, q,
              band, channel, scene);
    CommandPayload payload(L"EQ_Ctrl", kRangeBuffer);
    payload.Put(scene).Put(source).Put(channel).Put(band);
    PutEqBand(payload, freq, q, gain);
    SendOrQueue(MCMD_DSP, DSP_EQ_CH, OP_SET, std::move(payload), syncMode);
}

// Three bytes per channel, the milliseconds in one and the microseconds in two, so channels 0 to 3
// take 4 + 4 x 3 = 16 bytes. ParseDspReply joins the parts again with DecodeDelay.
void McuLink::Delay_Ctrl(int scene, int source, int first, int last, const float* delaysMs, bool syncMode) {
    RangeSet(L"Delay_Ctrl", DSP_DELAY_CH, scene, source, first, last, delaysMs, syncMode,
             [scene](CommandPayload& payload, int channel, float delay) {
                 LogPrintW(L"Delay_Ctrl: scene(%d), channel(%d), delay(%.3f)\n", scene, channel, delay);
                 const DelayBytes bytes = EncodeDelay(delay);
                 payload.Put(bytes.ms).Put16(bytes.us);
             });
}

// Takes float values but sends one byte per channel from EncodeTrim. The reply is read as a signed
// whole number, so a fraction doesn't come back.
void McuLink::Trim_Ctrl(int scene, int source, int first, int last, const float* trimsDb, bool syncMode) {
    LogPrintW(L"destch_x = %d, dest_chy = %d\n", first, last);
    RangeSet(L"Trim_Ctrl", DSP_TRIM_CH, scene, source, first, last, trimsDb, syncMode,
             [scene](CommandPayload& payload, int channel, float trim) {
                 LogPrintW(L"Trim_Ctrl: scene(%d), channel(%d), trim(%.2f)\n", scene, channel, trim);
                 payload.Put(EncodeTrim(trim));
             });
}

void McuLink::Mute_Ch_Ctrl(int scene, int source, int first, int last, const BYTE* mutes, bool syncMode) {
    RangeSet(L"Mute_Ch_Ctrl", DSP_MUTE_CH, scene, source, first, last, mutes, syncMode,
             [scene](CommandPayload& payload, int channel, BYTE mute) {
                 LogPrintW(L"Mute_Ch_Ctrl: scene(%d), channel(%d), mute(%d)\n", scene, channel, mute);
                 payload.Put(mute);
             });
}

// The log numbers the channels from 0 within the range, so channels 4 to 6 are printed as 0 to 2;
// the payload still carries the real first and last channel.
void McuLink::Phase_Ctrl(int scene, int source, int first, int last, const BYTE* phases, bool syncMode) {
    RangeSet(L"Phase_Ctrl", DSP_PHASE_CH, scene, source, first, last, phases, syncMode,
             [scene, first](CommandPayload& payload, int channel, BYTE phase) {
                 LogPrintW(L"Phase_Ctrl: scene(%d), channel(%d), phase(%d)\n", scene, channel - first, phase);
                 payload.Put(phase);
             });
}

void McuLink::Mix_Ch_Ctrl(int scene, int source, int first, int last, const int* masks, bool syncMode) {
    // The mask width is settled once, before the loop, so that all channels of a command agree
    // even if inputCount changes meanwhile. Up to 8 inputs take one byte per output, 9 or more
    // take two: outputs 0 to 3 give 4 + 4 = 8 bytes with 8 inputs and 4 + 8 = 12 with 10.
    // ParseDspReply applies the same test to the reply, so both must change together.
    const bool wideMasks = inputCount.load() > 8;
    RangeSet(L"Mix_Ch_Ctrl", DSP_MIX_CH, scene, source, first, last, masks, syncMode,
             [scene, source, wideMasks](CommandPayload& payload, int channel, int mask) {
                 LogPrintW(L"Mix_Ch_Ctrl: scene(%d), source(%d), output_channel(%d), input_ch(0x%x)\n", scene, source,
                           channel, mask);
                 if (wideMasks)
                     payload.Put16(mask);
                 else
                     payload.Put(mask);
             });
}

// Unlike RangeSet, this names a single output and then lists its inputs. No count goes into the
// payload, so the number of inputs shows only in its length: five inputs make 3 + 5 = 8 bytes.
void McuLink::Remap_Ch_Ctrl(int scene, int source, int output, const BYTE* inputs, int count, bool syncMode) {
    CommandPayload payload(L"Remap_Ch_Ctrl", kRangeBuffer);
    payload.Put(scene).Put(source).Put(output);
    for (int i = 0; i < count; ++i) {
        LogPrintW(L"Remap_Ch_Ctrl: scene(%d), output_channel(%d), input_ch(%d)\n", scene, output, inputs[i]);
        payload.Put(inputs[i]);
    }
    SendOrQueue(MCMD_DSP, DSP_REMAP_CH, OP_SET, std::move(payload), syncMode);
}

void McuLink::CH_Type_Ctrl(int scene, int source, int first, int last, const BYTE* types, bool syncMode) {
    LogPrintW(L"CH_Type_Ctrl scene(%d), source(%d), ch_x(%d), ch_y(%d)\n", scene, source, first, last);
    RangeSet(L"CH_Type_Ctrl", DSP_CH_TYPE, scene, source, first, last, types, syncMode,
             [](CommandPayload& payload, int channel, BYTE type) {
                 LogPrintW(L"CH_Type_Ctrl channel(%d) -> t_ch_type(0x%x)\n", channel, type);
                 payload.Put(type);
             });
}

// The three link setters differ only in subcommand and name; LinkSet builds the payload for each.
void McuLink::CH_Link_Ctrl(int scene, int link, int count, const BYTE* pairs, bool syncMode) {
    LinkSet(L"CH_Link_Ctrl", DSP_CH_LINK, scene, link, count, pairs, syncMode);
}

void McuLink::CH_Trim_Link_Ctrl(int scene, int link, int count, const BYTE* pairs, bool syncMode) {
    LinkSet(L"CH_Trim_Link_Ctrl", DSP_CH_TRIM_LINK, scene, link, count, pairs, syncMode);
}

void McuLink::CH_Delay_Link_Ctrl(int scene, int link, int count, const BYTE* pairs, bool syncMode) {
    LinkSet(L"CH_Delay_Link_Ctrl", DSP_CH_DELAY_LINK, scene, link, count, pairs, syncMode);
}

void McuLink::CH_Lock_Ctrl(int scene, int lock, bool syncMode) {
    CommandPayload payload(L"CH_Lock_Ctrl", kRangeBuffer);
    payload.Put(scene).Put(lock);
    SendOrQueue(MCMD_DSP, DSP_CH_LOCK, OP_SET, std::move(payload), syncMode);
}

// The channel is only logged: the device takes the bypass for the whole source.
void McuLink::DSP_Bypass_Ctrl(int scene, int source, int channel, int bypass, bool syncMode) {
    LogPrintW(L"DSP_Bypass_Ctrl: scene(%d), channel(%d), bypass(%d)\n", scene, channel, bypass);
    CommandPayload payload(L"DSP_Bypass_Ctrl", kSmallBuffer);
    payload.Put(scene).Put(source).Put(bypass);
    SendOrQueue(MCMD_DSP, DSP_BYPASS, OP_SET, std::move(payload), syncMode);
}

// The channels are listed one by one after their count, not given as a first and a last, so they
// need not be adjacent. The log line is put together in pieces and closed after the loop.
void McuLink::PEQ_Reset_Ctrl(int scene, int source, int count, const BYTE* channels, bool syncMode) {
    LogPrintW(L"PEQ_Reset_Ctrl: scene(%d), ch_count(%d), ", scene, count);
    CommandPayload payload(L"PEQ_Reset_Ctrl", kSmallBuffer);
    payload.Put(scene).Put(source).Put(count);
    for (int i = 0; i < count; ++i) {
        LogPrintW(L"ch(%d), ", channels[i]);
        payload.Put(channels[i]);
    }
    LogPrintW(L"\n");
    SendOrQueue(MCMD_DSP, DSP_EQ_RESET, OP_SET, std::move(payload), syncMode);
}

void McuLink::PEQ_Bypass_Ctrl(int scene, int source, int first, int last, const BYTE* bypass, bool syncMode) {
    RangeSet(L"PEQ_Bypass_Ctrl", DSP_EQ_BYPASS, scene, source, first, last, bypass, syncMode,
             [scene](CommandPayload& payload, int channel, BYTE value) {
                 LogPrintW(L"PEQ_Bypass_Ctrl: scene(%d), channel(%d), bypass(%d)\n", scene, channel, value);
                 payload.Put(value);
             });
}

// Four bytes: the operation, the channel mask in two, the options. The mask is two bytes wide
// whatever inputCount says, unlike the masks of Mix_Ch_Ctrl. Data frames under this subcommand go
// to ParseIrcStatus, which posts the progress to ircWnd.
void McuLink::IRC_Ctrl(int operation, int channelMask, int options, bool syncMode) {
    LogPrintW(L"IRC_Ctrl: on(%d), ircch=0x%x, irc_eqmode = %d, syncMode(%d)\n", operation, channelMask, options,
              syncMode ? 1 : 0);
    CommandPayload payload(L"IRC_Ctrl", kSmallBuffer);
    payload.Put(operation).Put16(channelMask).Put(options);
    SendOrQueue(MCMD_DSP, DSP_IRC_CTRL, OP_SET, std::move(payload), syncMode);
}

void McuLink::IRC_Set_Test_Mic(int on, bool syncMode) {
    LogPrintW(L"IRC_Set_Test_Mic: on(%d)\n", on);
    SendOrQueue(MCMD_DSP, DSP_IRC_TEST_MIC, OP_SET, OneValue(L"IRC_Set_Test_Mic", on), syncMode);
}

void McuLink::IRC_Sel_Test_Module(int module, bool syncMode) {
    LogPrintW(L"IRC_Sel_Test_Module: Module(0x%x), syncMode(%d)\n", module, syncMode ? 1 : 0);
    SendOrQueue(MCMD_DSP, DSP_IRC_TEST_MODULE, OP_SET, OneValue(L"IRC_Sel_Test_Module", module), syncMode);
}

// The gains go out as the bytes given and skip EncodeTrim, which Trim_Ctrl applies to its float
// values, so the caller must pass them in the form to be sent.
void McuLink::Input_Trim_Ctrl(int scene, int source, int first, int last, const BYTE* gains, bool syncMode) {
    RangeSet(L"Input_Trim_Ctrl", DSP_INPUT_TRIM_CH, scene, source, first, last, gains, syncMode,
             [scene](CommandPayload& payload, int channel, BYTE gain) {
                 LogPrintW(L"Input_Trim_Ctrl: scene(%d), channel(%d), gain(%d)\n", scene, channel, gain);
                 payload.Put(gain);
             });
}

void McuLink::Mute_Input_Ch_Ctrl(int scene, int source, int first, int last, const BYTE* mutes, bool syncMode) {
    RangeSet(L"Mute_Input_Ch_Ctrl", DSP_INPUT_CH_MUTE, scene, source, first, last, mutes, syncMode,
             [scene, source](CommandPayload& payload, int channel, BYTE mute) {
                 LogPrintW(L"Mute_Input_Ch_Ctrl: scene(%d),source (%d), channel(%d), mute(%d)\n", scene, source,
                           channel, mute);
                 payload.Put(mute);
             });
}

void McuLink::Input_Phase_Ctrl(int scene, int source, int first, int last, const BYTE* phases, bool syncMode) {
    RangeSet(L"Input_Phase_Ctrl", INPUT_CH_PHASE, scene, source, first, last, phases, syncMode,
             [scene, first](CommandPayload& payload, int channel, BYTE phase) {
                 LogPrintW(L"Input_Phase_Ctrl: scene(%d), channel(%d), phase(%d)\n", scene, channel - first, phase);
                 payload.Put(phase);
             });
}

// freqs, qs and gains are parallel arrays whose entry 0 belongs to firstBand, so each needs
// lastBand - firstBand + 1 entries. Bands 3 to 5 read indexes 0 to 2 and give 5 + 3 x 6 = 23
// bytes.
void McuLink::Input_EQ_Ctrl(int scene, int source, int channel, int firstBand, int lastBand, const int* freqs,
                            const float* qs, const float* gains, bool syncMode) {
    CommandPayload payload(L"Input_EQ_Ctrl", kInputEqBuffer);
    payload.Put(scene).Put(source).Put(channel).Put(firstBand).Put(lastBand);
    for (int band = firstBand; band <= lastBand; ++band) {
        const int i = band - firstBand;
        LogPrintW(L"Input_EQ_Ctrl: gain(%02f) ,freqValue(%d) ,qValue(%f) @band(%d) @ channel(%d) @scene(%d)\n",
                  gains[i], freqs[i], qs[i], band, channel, scene);
        PutEqBand(payload, freqs[i], qs[i], gains[i]);
    }
    SendOrQueue(MCMD_DSP, DSP_INPUT_EQ_CH, OP_SET, std::move(payload), syncMode);
}

// One input against a range of outputs: the input stands before the range in the five header
// bytes, and one trim per output follows. trims[0] belongs to firstOutput, so outputs 2 to 4 read
// trims[0] to trims[2] and give 5 + 3 = 8 bytes. The reply is read in the same layout.
void McuLink::Input_Mix_Trim_Ctrl(int scene, int source, int input, int firstOutput, int lastOutput, const BYTE* trims,
                                  bool syncMode) {
    LogPrintW(L"Input_Mix_Trim_Ctrl: scene(%d), in_channel(%d),", scene, input);
    CommandPayload payload(L"Input_Mix_Trim_Ctrl", kRangeBuffer);
    payload.Put(scene).Put(source).Put(input).Put(firstOutput).Put(lastOutput);
    for (int output = firstOutput; output <= lastOutput; ++output) {
        LogPrintW(L"in_ch(%d)=trim(%d), ", output, trims[output - firstOutput]);
        payload.Put(trims[output - firstOutput]);
    }
    LogPrintW(L"\n");
    SendOrQueue(MCMD_DSP, DSP_INPUT_MIX_CH_TRIM, OP_SET, std::move(payload), syncMode);
}

// The mirror of Input_Mix_Trim_Ctrl: a range of inputs against one output, under its own
// subcommand. The single channel is the fifth header byte here but the third there, so the two
// headers can't be exchanged.
void McuLink::Input_Mix_Trim_To_Output_Ctrl(int scene, int source, int firstInput, int lastInput, int output,
                                            const BYTE* trims, bool syncMode) {
    LogPrintW(L"Input_Mix_Trim_Ctrl: scene(%d), in_channel(%d to %d),out_ch(%d), ", scene, firstInput, lastInput,
              output);
    CommandPayload payload(L"Input_Mix_Trim_Ctrl", kRangeBuffer);
    payload.Put(scene).Put(source).Put(firstInput).Put(lastInput).Put(output);
    for (int input = firstInput; input <= lastInput; ++input) {
        LogPrintW(L"in_ch(%d)=trim(%d), ", input, trims[input - firstInput]);
        payload.Put(trims[input - firstInput]);
    }
    LogPrintW(L"\n");
    SendOrQueue(MCMD_DSP, DSP_INPUT_MIX_TO_OUTPUT, OP_SET, std::move(payload), syncMode);
}

// The log takes the argument as a signed byte, as ParseDspReply does with the reply: 246 is
// printed as -10.
void McuLink::Input_Ch_Threshold_Ctrl(int threshold, bool syncMode) {
    LogPrintW(L"Input_Ch_Threshold_Ctrl:threshold(%d)\n", static_cast<signed char>(threshold));
    CommandPayload payload(L"Input_Ch_Threshold_Ctrl", kThresholdBuffer);
    payload.Put(threshold);
    SendOrQueue(MCMD_DSP, DSP_INPUT_THRESHOLD, OP_SET, std::move(payload), syncMode);
}

void McuLink::Sel_Remote_CH_Ctrl(int channel, bool syncMode) {
    LogPrintW(L"Sel_Remote_CH_Ctrl sel_ch(%d) \n", channel);
    CommandPayload payload(L"Sel_Remote_CH_Ctrl", kSmallBuffer);
    payload.Put16(channel);
    SendOrQueue(MCMD_DSP, DSP_REMOTE_CH, OP_SET, std::move(payload), syncMode);
}

void McuLink::Dsp_Sub33_Ctrl(int value, bool syncMode) {
    SendOrQueue(MCMD_DSP, DSP_SUB33, OP_SET, OneValue(L"Dsp_Sub33_Ctrl", value), syncMode);
}

// Reads.

bool McuLink::Get_Source_Config() {
    LogPrintW(L"Get_Source_Config\n");
    return Exchange(MCMD_DSP, DSP_SOURCE_CONFIG, OP_GET, CommandPayload(), timings.shortTimeoutMs);
}

// Reads without arguments send an empty payload. The bool comes from Exchange; the source itself
// reaches mainWnd as a posted value.
bool McuLink::Get_Source() {
    LogPrintW(L"Get_Source\n");
    return Exchange(MCMD_DSP, DSP_SOURCE_SWITCH, OP_GET, CommandPayload(), timings.replyTimeoutMs);
}

bool McuLink::Get_Main_Volume() {
    LogPrintW(L"Get_Main_Volume\n");
    return Exchange(MCMD_DSP, DSP_VOLUME, OP_GET, CommandPayload(), timings.replyTimeoutMs);
}

bool McuLink::Get_Subwoofer_Volume() {
    LogPrintW(L"Get_Subwoofer_Volume\n");
    return Exchange(MCMD_DSP, DSP_SUBWOOFER_VOLUME, OP_GET, CommandPayload(), timings.replyTimeoutMs);
}

bool McuLink::Get_Mute() {
    LogPrintW(L"Get_Mute\n");
    return Exchange(MCMD_DSP, DSP_MUTE, OP_GET, CommandPayload(), timings.replyTimeoutMs);
}

// The reply holds the hp and the lp values of each channel together, whereas Filter_Ctrl sets one
// filter at a time.
bool McuLink::Get_Filter(int scene, int source, int first, int last) {
    LogPrintW(L"Get_Filter: channel(%d) to channel(%d) @source(%d), scene(%d)\n", first, last, source, scene);
    return RangeGet(L"Get_Filter", DSP_FILTER_GET, scene, source, first, last);
}

// Covers one channel and a range of bands, so RangeGet doesn't fit: its header has no place for a
// channel beside the range. The reply header has the same five fields in the same order.
bool McuLink::Get_EQ(int scene, int source, int channel, int firstBand, int lastBand) {
    LogPrintW(L"Get_EQ: band(%d) band_end(%d) @channel(%d) @source(%d), scene(%d)\n", firstBand, lastBand, channel,
              source, scene);
    CommandPayload payload(L"Get_EQ", 5);
    payload.Put(scene).Put(source).Put(channel).Put(firstBand).Put(lastBand);
    return Exchange(MCMD_DSP, DSP_EQ_CH, OP_GET, payload, timings.replyTimeoutMs);
}

bool McuLink::Get_Delay(int scene, int source, int first, int last) {
    LogPrintW(L"Get_Delay: scene(%d), channel(%d)\n", scene, first);
    return RangeGet(L"Get_Delay", DSP_DELAY_CH, scene, source, first, last);
}

bool McuLink::Get_Trim(int scene, int source, int first, int last) {
    LogPrintW(L"Get_Trim: scene(%d), channel(%d)\n", scene, first);
    return RangeGet(L"Get_Trim", DSP_TRIM_CH, scene, source, first, last);
}

bool McuLink::Get_Mute_Ch(int scene, int source, int first, int last) {
    LogPrintW(L"Get_Mute_Ch: scene(%d), channel(%d)\n", scene, first);
    return RangeGet(L"Get_Mute_Ch", DSP_MUTE_CH, scene, source, first, last);
}

bool McuLink::Get_Phase(int scene, int source, int first, int last) {
    LogPrintW(L"Get_Phase: scene(%d), channel(%d)\n", scene, first);
    return RangeGet(L"Get_Phase", DSP_PHASE_CH, scene, source, first, last);
}

bool McuLink::Get_Mix_Ch(int scene, int source, int first, int last) {
    LogPrintW(L"Get_Mix_Ch: scene(%d), output_channel(%d)\n", scene, first);
    return RangeGet(L"Get_Mix_Ch", DSP_MIX_CH, scene, source, first, last);
}

bool McuLink::Get_Remap_Ch(int scene, int source, int first, int last) {
    LogPrintW(L"Get_Remap_Ch: scene(%d), output_channel(%d)\n", scene, first);
    return RangeGet(L"Get_Remap_Ch", DSP_REMAP_CH, scene, source, first, last);
}

bool McuLink::Get_CH_Type(int scene, int source, int first, int last) {
    LogPrintW(L"Get_CH_Type: scene(%d), channel(%d), channel_end(%d)\n", scene, first, last);
    return RangeGet(L"Get_CH_Type", DSP_CH_TYPE, scene, source, first, last);
}

namespace {

// Payload of the reads that apply to a whole scene; the one-byte buffer holds just the scene.
CommandPayload SceneOnly(const wchar_t* name, int scene) {
    CommandPayload payload(name, 1);
    payload.Put(scene);
    return payload;
}

}  // namespace

// One request covers the links of the scene, and the reply becomes a single record, not one per
// channel. How many pair bytes are taken from it depends on outputCount, so that count has to be
// right before the reply is parsed.
bool McuLink::Get_CH_Link(int scene) {
    LogPrintW(L"Get_CH_Link: scene(%d)\n", scene);
    return Exchange(MCMD_DSP, DSP_CH_LINK, OP_GET, SceneOnly(L"Get_CH_Link", scene), timings.replyTimeoutMs);
}

bool McuLink::Get_CH_Lock(int scene) {
    LogPrintW(L"Get_CH_Lock: scene(%d)\n", scene);
    return Exchange(MCMD_DSP, DSP_CH_LOCK, OP_GET, SceneOnly(L"Get_CH_Lock", scene), timings.replyTimeoutMs);
}

bool McuLink::Get_CH_Trim_Link(int scene) {
    LogPrintW(L"Get_CH_Trim_Link: scene(%d)\n", scene);
    return Exchange(MCMD_DSP, DSP_CH_TRIM_LINK, OP_GET, SceneOnly(L"Get_CH_Trim_Link", scene), timings.replyTimeoutMs);
}

bool McuLink::Get_CH_Delay_Link(int scene) {
    LogPrintW(L"Get_CH_Delay_Link: scene(%d)\n", scene);
    return Exchange(MCMD_DSP, DSP_CH_DELAY_LINK, OP_GET, SceneOnly(L"Get_CH_Delay_Link", scene),
                    timings.replyTimeoutMs);
}

bool McuLink::Get_All_Bypass(int scene, int source, int first, int last) {
    LogPrintW(L"Get_All_Bypass: scene(%d), channel(%d)\n", scene, first);
    return RangeGet(L"Get_All_Bypass", DSP_BYPASS, scene, source, first, last);
}

// ParseDspReply only logs the reply to this subcommand, so a caller gets the result of Exchange
// and no posted record.
bool McuLink::Get_PEQ_Reset(int scene, int source, int first, int last) {
    LogPrintW(L"Get_PEQ_Reset: scene(%d), channel(%d)\n", scene, first);
    return RangeGet(L"Get_PEQ_Reset", DSP_EQ_RESET, scene, source, first, last);
}

bool McuLink::Get_PEQ_Bypass(int scene, int source, int first, int last) {
    LogPrintW(L"Get_PEQ_Bypass: scene(%d), channel(%d)\n", scene, first);
    return RangeGet(L"Get_PEQ_Bypass", DSP_EQ_BYPASS, scene, source, first, last);
}

// The reply is a status frame for ParseIrcStatus, so its value is posted to ircWnd and not to
// mainWnd.
bool McuLink::IRC_Get() {
    LogPrintW(L"IRC_Get\n");
    return Exchange(MCMD_DSP, DSP_IRC_CTRL, OP_GET, CommandPayload(), timings.replyTimeoutMs);
}

namespace {

// Payload of the reads with neither scene nor source. Their replies repeat first and last in the
// first two bytes, and the values begin at offset 2.
CommandPayload FirstLast(const wchar_t* name, int first, int last) {
    CommandPayload payload(name, 2);
    payload.Put(first).Put(last);
    return payload;
}

// For reads inside one channel, where first and last count bands or points. The replies start with
// the same three fields, and their items begin at offset 3.
CommandPayload ChannelRange(const wchar_t* name, int channel, int first, int last) {
    CommandPayload payload(name, 3);
    payload.Put(channel).Put(first).Put(last);
    return payload;
}

}  // namespace

bool McuLink::IRC_Get_Distance(int first, int last) {
    LogPrintW(L"IRC_Get_Distance from ch(%d) to ch_end(%d)\n", first, last);
    return Exchange(MCMD_DSP, DSP_IRC_DISTANCE, OP_GET, FirstLast(L"IRC_Get_Distance", first, last),
                    timings.replyTimeoutMs);
}

// The reply is posted as IrcChannelValueReply with trim filled in; the size, phase, level and
// noise level reads fill value instead.
bool McuLink::IRC_Get_Trim(int first, int last) {
    LogPrintW(L"IRC_Get_Trim from ch(%d) to ch_end(%d)\n", first, last);
    return Exchange(MCMD_DSP, IRC_CH_TRIM, OP_GET, FirstLast(L"IRC_Get_Trim", first, last), timings.replyTimeoutMs);
}

bool McuLink::IRC_Get_EQ(int channel, int firstBand, int lastBand) {
    LogPrintW(L"IRC_Get_EQ: from band(%d) to band_end(%d) @channel(%d)\n", firstBand, lastBand, channel);
    return Exchange(MCMD_DSP, DSP_IRC_EQ, OP_GET, ChannelRange(L"IRC_Get_EQ", channel, firstBand, lastBand),
                    timings.replyTimeoutMs);
}

bool McuLink::IRC_Get_Spk_Size(int first, int last) {
    LogPrintW(L"IRC_Get_Spk_Size from ch(%d) to ch_end(%d)\n", first, last);
    return Exchange(MCMD_DSP, DSP_IRC_SPK_SIZE, OP_GET, FirstLast(L"IRC_Get_Spk_Size", first, last),
                    timings.replyTimeoutMs);
}

bool McuLink::IRC_Get_Spk_Phase(int first, int last) {
    LogPrintW(L"IRC_Get_Spk_Phase from ch(%d) to ch_end(%d)\n", first, last);
    return Exchange(MCMD_DSP, DSP_IRC_SPK_PHASE, OP_GET, FirstLast(L"IRC_Get_Spk_Phase", first, last),
                    timings.replyTimeoutMs);
}

bool McuLink::IRC_Get_Spk_Level(int first, int last) {
    LogPrintW(L"IRC_Get_Spk_Level from ch(%d) to ch_end(%d)\n", first, last);
    return Exchange(MCMD_DSP, DSP_IRC_SPK_LEVEL, OP_GET, FirstLast(L"IRC_Get_Spk_Level", first, last),
                    timings.replyTimeoutMs);
}

bool McuLink::IRC_Get_Spectrum(int channel, int firstPoint, int lastPoint) {
    LogPrintW(L"IRC_Get_Spectrum: from band(%d) to band_end(%d) @channel(%d)\n", firstPoint, lastPoint, channel);
    return Exchange(MCMD_DSP, DSP_IRC_SPECTRUM, OP_GET,
                    ChannelRange(L"IRC_Get_Spectrum", channel, firstPoint, lastPoint), timings.replyTimeoutMs);
}

bool McuLink::IRC_Get_Noise_Level(int first, int last) {
    LogPrintW(L"IRC_Get_Noise_Level from ch(%d) to ch_end(%d)\n", first, last);
    return Exchange(MCMD_DSP, DSP_IRC_NOISE_LEVEL, OP_GET, FirstLast(L"IRC_Get_Noise_Level", first, last),
                    timings.replyTimeoutMs);
}

bool McuLink::IRC_Get_RTA() {
    LogPrintW(L"IRC_Get_RTA\n");
    return Exchange(MCMD_DSP, DSP_IRC_RTA, OP_GET, CommandPayload(), timings.replyTimeoutMs);
}

// The values come back gathered in one record, while Get_Trim yields one record per channel.
bool McuLink::Get_Input_Trim(int scene, int source, int first, int last) {
    LogPrintW(L"Get_Input_Trim: scene(%d), channel(%d) to channel(%d)\n", scene, first, last);
    return RangeGet(L"Get_Input_Trim", DSP_INPUT_TRIM_CH, scene, source, first, last);
}

bool McuLink::Get_Mute_Input_Ch(int scene, int source, int first, int last) {
    LogPrintW(L"Get_Mute_Input_Ch: scene(%d), channel(%d)\n", scene, first);
    return RangeGet(L"Get_Mute_Input_Ch", DSP_INPUT_CH_MUTE, scene, source, first, last);
}

bool McuLink::Get_Input_Phase(int scene, int source, int first, int last) {
    LogPrintW(L"Get_Mute_Input_Ch: scene(%d), channel(%d)\n", scene, first);  // the line of the mute read
    return RangeGet(L"Get_Input_Phase", INPUT_CH_PHASE, scene, source, first, last);
}

// Same payload as Get_EQ, and the bands arrive in the same record type, so the subcommand in the
// message is what tells the two apart.
bool McuLink::Get_Input_EQ(int scene, int source, int channel, int firstBand, int lastBand) {
    LogPrintW(L"Get_Input_EQ: @ channel(%d) @scene(%d)\n", channel, scene);
    CommandPayload payload(L"Get_Input_EQ", 5);
    payload.Put(scene).Put(source).Put(channel).Put(firstBand).Put(lastBand);
    return Exchange(MCMD_DSP, DSP_INPUT_EQ_CH, OP_GET, payload, timings.replyTimeoutMs);
}

// Reads the trims of one input. The header order matches Input_Mix_Trim_Ctrl, and the trims arrive
// in one record, counted from firstOutput.
bool McuLink::Get_Input_Mix_CH_Trim(int scene, int source, int input, int firstOutput, int lastOutput) {
    LogPrintW(L"Get_Input_Mix_CH_Trim: scene(%d), in_channel(%d), out_ch_x(%d) to out_ch_y(%d)\n", scene, input,
              firstOutput, lastOutput);
    CommandPayload payload(L"Get_Input_Mix_CH_Trim", 5);
    payload.Put(scene).Put(source).Put(input).Put(firstOutput).Put(lastOutput);
    return Exchange(MCMD_DSP, DSP_INPUT_MIX_CH_TRIM, OP_GET, payload, timings.replyTimeoutMs);
}

bool McuLink::Get_Remote_CH() {
    return Exchange(MCMD_DSP, DSP_REMOTE_CH, OP_GET, CommandPayload(), timings.replyTimeoutMs);
}

// This read and Get_Input_Noise go through SendOrQueue with OP_GET, not Exchange, so they return
// no result and the answer shows up only as a posted message. Scene and source are sent, but
// ParseDspReply takes just the threshold byte from the reply.
void McuLink::Get_Input_Threshold(int scene, int source, bool syncMode) {
    LogPrintW(L"Get_Input_Threshold: scene(%d), source(%d)\n", scene, source);
    CommandPayload payload(L"Get_Input_Threshold", 2);
    payload.Put(scene).Put(source);
    SendOrQueue(MCMD_DSP, DSP_INPUT_THRESHOLD, OP_GET, std::move(payload), syncMode);
}

// The answer is a single record for the whole range, posted to noiseWnd, so that handle must be
// set before the reply is parsed.
void McuLink::Get_Input_Noise(int first, int last, bool syncMode) {
    LogPrintW(L"Get_Input_Noise: ch_x(%d) to ch_y(%d)\n", first, last);
    SendOrQueue(MCMD_DSP, INPUT_NOISE, OP_GET, FirstLast(L"Get_Input_Noise", first, last), syncMode);
}
