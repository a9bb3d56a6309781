#pragma once
// The input hints of the element pages: the one-line text that status panel 0 shows when a
// field is entered. Many hints name the numbers that exist on this layout: the hardware
// component's channel counts, the element counts and the number of views.
#include "data/config.h"
#include "editor/page_fields.h"

#include <optional>
#include <string>

namespace varex::vedit {

// What the computed hints read.
struct HintCounts : ChannelCounts {
    // (ChannelCounts: the hardware component's channel counts.)
    // The elements defined.
    int anzSignale = 0;
    int anzStrassen = 0;
    int anzBahnUG = 0;
    int anzTrenn = 0;
    int anzStrecken = 0;
    // The configuration page's numbers of detail views (aLupe) and area overviews (aBeru).
    int lupe = 0;
    int beru = 0;
};

// The hint of a routine (UTF-8, beginning with a blank); "" for AnzeigeExith, which empties
// the panel; nothing for None (the panel stays as it is).
std::optional<std::string> HintText(Hint hint, const HintCounts& counts);

} // namespace varex::vedit
