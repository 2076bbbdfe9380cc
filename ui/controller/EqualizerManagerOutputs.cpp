/*
 * Makes one output the current channel: it stores the choice in the live profile, marks the
 * channel, its link partner and their speakers, then refreshes crossover, band edits and graph.
 */
#include <algorithm>

#include "devicelink/Log.h"
#include "engine/ModelCapabilities.h"
#include "ui/controller/EqualizerManager.h"

void EqualizerManager::SetCurChannelChange(int channel) {
    LogPrintW(L"on SetCurChannelChange channel index %d\n", channel);
    if (channel < 0 || channel >= MAX_OUTPUT_CHANNELS) return;
    Profile& live = Live();
    const auto k = static_cast<std::size_t>(channel);
    const int outputs = OutputCount();
    for (int i = 0; i < outputs; ++i)
        if (i != channel) chEnable[static_cast<std::size_t>(i)].SetSelected(false);
    chEnable[k].SetSelected(true);
    // Stored before the refreshes below, because UpdateEqualizer takes the channel from here and
    // not from an argument.
    live.currChannel = channel;
    const int partner = live.linkMode == 1 ? live.linkOutputs[k] : -1;
    RefAt(chEnable, partner).SetSelected(true);

    for (int i = 0; i < std::min(live.outputCount, MAX_OUTPUT_CHANNELS); ++i)
        chShow[static_cast<std::size_t>(i)].Selected(live.showChEqualizer[static_cast<std::size_t>(i)] == 1, false);

    const int type = live.outputs[k];
    const int partnerType = type >= 1 && partner >= 0 && partner < MAX_OUTPUT_CHANNELS
                                ? live.outputs[static_cast<std::size_t>(partner)]
                                : -1;
    // With type 3 and a partner of type 4, marks 3 and 4 are selected; a partnerType of -1 matches
    // none.
    for (int s = 1; s <= SPEAKER_MARKS; ++s) Speaker(s).SetSelected((type >= 1 && s == type) || s == partnerType);

    SetFreqDivider(channel);
    UpdateEqEdits(channel);
    UpdateEqualizer(-1);
}
