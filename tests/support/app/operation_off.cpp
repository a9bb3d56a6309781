/*
 * Clicks the hardware-off button only while operation is on, then pumps events until the window
 * reports that operation ended.
 */
#include "support/app/operation_off.h"

#include "panel/tolvane.h"
#include "support/qt/pump_events.h"

#include <QPushButton>

namespace varex::test {

void SwitchOperationOff(TfTolvane& main, SteppedClock& clock) {
    if (main.BetriebAktiv()) {
        main.btnHardwareOff->click();
        PumpUntilEnded(clock, [&main] { return !main.BetriebAktiv(); });
    }
}

} // namespace varex::test
