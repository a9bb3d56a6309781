#pragma once
// The element part of the panel's blink timer (every 500 ms on the GUI thread): the blink
// phases of the signals' route-monitoring lamps, of the level crossings' warning and group
// states, and of the crossings' permanent-closing LEDs, each written into the records, the
// symbols (which are repainted) and the LEDs.
namespace varex {

// One blink step, in this order:
// 1. Every signal whose lamp blinks (FuMb): its phase FuM turns over, the detail symbol's
//    Blinkphase follows it and the LED PFuM shows it.
// 2. Every crossing whose warning blinks (VorsBlk): Sicher 1 becomes 2 with LedVors on, 2
//    becomes 1 with LedVors off; with Sicher 5 its group's leader (Master) gets 6, with 6 the
//    leader gets 5. The leader's state goes into the leader's symbols, then the crossing's own
//    into its own. A crossing without a leader (Master -1, or an index outside the table) has
//    no group to blink and only shows its own state.
// 3. Every crossing whose permanent closing blinks (DauerBlk): Dauer turns over, into both its
//    symbols and its LED LedUDE.
// Elements without symbols are written in the tables and LEDs only; an LED number that
// addresses no LED is skipped. Takes the layout lock.
void BlinkStep();

} // namespace varex
