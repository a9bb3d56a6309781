/*
 * Plays the interface card in memory, so that the program's port accesses can be tested without
 * hardware. In and Out take an access either directly at 0x300 to 0x307 or through a parallel-port
 * adapter, and both ways end in the same register read and write. A register write updates its
 * latch, PortWrite turns rising bits into shifts, loads and latches of the chains, and CheckCoils
 * then records which coils have power. One mutex guards all of this state and is not recursive:
 * public methods take it, while the Locked methods, Fault, PortWrite and CheckCoils expect it to
 * be held already.
 */
#include "support/emulated_board.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace varex::test {

BoardShape ShapeFor(const ChannelCounts& counts) {
    BoardShape shape;
    // Two stages for each turnout and eight for each block: 3 turnouts give 6 stages, 2 blocks
    // give 16.
    shape.turnoutStages = 2 * counts.weichenAnzahl;
    shape.signalStages = counts.signalAnzahl;
    shape.blockStages = 8 * counts.blockAnzahl;
    shape.ledStages = counts.led1Anzahl;
    shape.inputPositions = counts.einDatenBytes;
    return shape;
}

namespace {
std::string Hex(unsigned v, int width) {
    char buf[16];
    // The width is a minimum padded with zeros: 0x300 with width 3 becomes "$300", 5 with width 2
    // becomes "$05".
    std::snprintf(buf, sizeof buf, "$%0*X", width, v);
    return buf;
}
} // namespace

std::ostream& operator<<(std::ostream& os, const CoilEvent& e) {
    return os << (e.chain == CoilEvent::Turnout ? "turnout coil " : "signal coil ") << e.output;
}

// ---- chains -------------------------------------------------------------------------------

void EmulatedBoard::Chain::Shift(bool data) {
    // An empty chain has no back() or front() to touch, so its clock pulses do nothing.
    if (stages.empty()) {
        return;
    }
    // The count of set stages is kept in step here, so CheckCoils can pass over an empty chain
    // without a scan. Stages 1,0,1 with a 0 shifted in become 0,1,0, and ones goes 2 - 1 + 0 = 1.
    ones -= stages.back();
    // The ranges overlap and move towards the end, so the copy has to run from the back; a forward
    // copy would spread the first stage over the whole chain.
    std::copy_backward(stages.begin(), stages.end() - 1, stages.end());
    stages.front() = data ? 1 : 0;
    ones += stages.front();
}

void EmulatedBoard::Chain::Clear() {
    std::fill(stages.begin(), stages.end(), 0);
    std::fill(outputs.begin(), outputs.end(), 0);
    ones = 0;
}

// Stages count from 1, as in the public queries; a stage outside the chain reads as off.
bool EmulatedBoard::Chain::At(int stage) const {
    return stage >= 1 && stage <= static_cast<int>(stages.size()) && stages[stage - 1] != 0;
}

EmulatedBoard::EmulatedBoard(BoardShape shape) : shape_(shape) {
    auto make = [](Chain& c, int n) {
        // A negative count gives an empty chain instead of a huge size after the cast.
        c.stages.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
        c.outputs = c.stages;
    };
    make(turnout_, shape.turnoutStages);
    make(signal_, shape.signalStages);
    make(block_, shape.blockStages);
    for (Chain& c : led_) {
        make(c, shape.ledStages);
    }
    make(extra_, shape.extraStages);
    inputs_.assign(static_cast<std::size_t>(std::max(shape.inputPositions, 0)), 0);
    // The loaded copy has as many positions as the live inputs, but changes only on a load pulse.
    loaded_ = inputs_;
}

void EmulatedBoard::UseIsa() {
    std::lock_guard<std::mutex> lock(mutex_);
    adapter_ = false;
}

// Changes only how port numbers are decoded; registers, chains and the address selected before
// stay as they are.
void EmulatedBoard::UseAdapter(std::uint16_t base) {
    std::lock_guard<std::mutex> lock(mutex_);
    adapter_ = true;
    base_ = base;
}

void EmulatedBoard::SetBidirectional(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    bidirectional_ = on;
}

// Takes no lock, because it is called in the middle of accesses that hold the mutex; locking here
// would hang them.
void EmulatedBoard::Fault(const std::string& text) {
    faults_.push_back(text);
}

// ---- the PC side --------------------------------------------------------------------------

bool EmulatedBoard::EnablePorts(std::uint16_t, std::uint16_t) {
    return true;
}

void EmulatedBoard::SetAccessCost(std::chrono::nanoseconds cost, ManualClock* clock) {
    std::lock_guard<std::mutex> lock(mutex_);
    cost_.Set(cost, clock);
}

std::int64_t EmulatedBoard::PortAccesses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return accesses_;
}

std::chrono::nanoseconds EmulatedBoard::PortTime() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cost_.Paid();
}

// In and Out call this before they look at the port, so an access that ends in a fault is counted
// and paid for as well.
void EmulatedBoard::PayLocked() {
    ++accesses_;
    cost_.Pay();
}

std::uint8_t EmulatedBoard::In(std::uint16_t port) {
    std::lock_guard<std::mutex> lock(mutex_);
    PayLocked();
    if (!adapter_) {
        if (port >= 0x300 && port <= 0x307) {
            return ReadRegisterLocked(port - 0x300);
        }
        Fault("read of port " + Hex(port, 3));
        return 0xFF;
    }
    if (port == base_) {
        // The adapter drives the data lines only while the direction bit (5) and AUTOFEED
        // (bit 1) are set; otherwise the port reads back what the PC put there. A port in its
        // plain output mode keeps driving them itself.
        if (bidirectional_ && (control_ & 0x22) == 0x22) {
            // No register was selected by the last address byte, so there is nothing to read; 0xFF
            // is returned and the access does not reach the register log.
            if (address_ < 0) {
                Fault("adapter read without address");
                return 0xFF;
            }
            return ReadRegisterLocked(address_);
        }
        return dataLatch_;
    }
    // The port after the base can be read and gives 0, but a write to it ends in the fault at the
    // end of Out.
    if (port == base_ + 1) {
        return 0x00;
    }
    if (port == base_ + 2) {
        return control_;
    }
    Fault("read of port " + Hex(port, 3));
    return 0xFF;
}

void EmulatedBoard::Out(std::uint16_t port, std::uint8_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    PayLocked();
    if (!adapter_) {
        if (port >= 0x300 && port <= 0x307) {
            WriteRegisterLocked(port - 0x300, value);
        } else {
            Fault("write of port " + Hex(port, 3));
        }
        return;
    }
    if (port == base_) {
        dataLatch_ = value;
        return;
    }
    if (port == base_ + 2) {
        // Only bits that go from 0 to 1 act. From control 0x00, writing 0x08 selects a register,
        // writing 0x08 again does nothing, and 0x09 then strobes.
        const std::uint8_t rising = static_cast<std::uint8_t>(value & ~control_);
        control_ = value;
        // The select comes before the strobe, so a write that raises both bits strobes into the
        // register it has just selected.
        if ((rising & 0x08) != 0) {
            // SELECT IN: the data lines carry an address byte: bits 7..4 set, bit 3 chip 1 or
            // bit 2 chip 2, bits 1..0 the chip's register. Any other byte selects nothing (the
            // kernel's parallel-port driver raises SELECT IN over whatever lies on the lines when
            // a program claims the port); a strobe or a read then is a fault.
            const std::uint8_t a = dataLatch_;
            const bool chip1 = (a & 0x0C) == 0x08;
            const bool chip2 = (a & 0x0C) == 0x04;
            if ((a & 0xF0) != 0xF0 || (!chip1 && !chip2)) {
                address_ = -1;
            } else {
                // Gives 0 to 3 for chip 1 and 4 to 7 for chip 2: byte 0xF9 selects register 1,
                // logged as 0x301, and 0xF6 selects register 4 + 2 = 6, logged as 0x306.
                address_ = (chip1 ? 0 : 4) + (a & 0x03);
            }
        }
        if ((rising & 0x01) != 0) {
            // STROBE: the data lines go to the selected register.
            if (address_ < 0) {
                Fault("adapter strobe without address");
            } else {
                WriteRegisterLocked(address_, dataLatch_);
            }
        }
        return;
    }
    Fault("write of port " + Hex(port, 3));
}

// ---- registers ----------------------------------------------------------------------------

bool EmulatedBoard::IsOutput(int reg) const {
    // Works out the direction from the chip's last mode word, where a set direction bit means
    // input. With $89 registers 0 and 1 are outputs and register 2 is an input; with $80 all three
    // are outputs. The control register itself never counts as an output.
    const std::uint8_t m = mode_[reg / 4];
    if ((m & 0x80) == 0) {
        return false; // not programmed: every port is an input after power-up
    }
    switch (reg % 4) {
    case 0:
        return (m & 0x10) == 0;
    case 1:
        return (m & 0x02) == 0;
    case 2:
        return (m & 0x09) == 0; // both halves of port C out
    default:
        return false;
    }
}

std::uint8_t EmulatedBoard::ReadRegisterLocked(int reg) {
    std::uint8_t value = 0xFF;
    if (reg % 4 == 3) {
        value = 0xFF;
    } else if (IsOutput(reg)) {
        // An output port reads back its own latch, not the inputs.
        value = latch_[reg];
    } else if (reg == 2) {
        const int pos = inputPos_;
        // Position 1 is the first after a load. Shifting past the last position reads 0 and is not
        // a fault.
        value = (pos >= 1 && pos <= static_cast<int>(loaded_.size())) ? loaded_[pos - 1] : 0;
    } else {
        value = 0x00; // nothing wired to the other inputs
    }
    // Logged under the 0x300 numbers whichever way the access came, so runs with and without the
    // adapter can be compared.
    log_.push_back({false, static_cast<std::uint16_t>(0x300 + reg), value});
    return value;
}

void EmulatedBoard::WriteRegisterLocked(int reg, std::uint8_t value) {
    // Logged before the checks, so a write that is refused below still appears in the log.
    log_.push_back({true, static_cast<std::uint16_t>(0x300 + reg), value});
    const int chip = reg / 4;
    if (reg % 4 == 3) {
        if ((value & 0x80) != 0) {
            // Mode set: the chip clears its output latches.
            mode_[chip] = value;
            // The new mode is stored before this loop, so IsOutput already answers for the new
            // directions. Clearing a latch raises no bit, so no chain shifts here.
            for (int r = chip * 4; r < chip * 4 + 3; ++r) {
                const std::uint8_t old = latch_[r];
                latch_[r] = 0;
                if (IsOutput(r)) {
                    PortWrite(r, old, 0);
                }
            }
        } else if ((mode_[chip] & 0x80) != 0) {
            // Bit set/reset of port C.
            const int r = chip * 4 + 2;
            const std::uint8_t old = latch_[r];
            // Bits 3 to 1 name the bit of port C and bit 0 its new value: 0x05 sets bit 2 and 0x04
            // clears it. Before a mode word has been written, such a byte changes nothing.
            const std::uint8_t bit = static_cast<std::uint8_t>(1u << ((value >> 1) & 7));
            latch_[r] = (value & 1) ? (old | bit) : static_cast<std::uint8_t>(old & ~bit);
            if (IsOutput(r)) {
                PortWrite(r, old, latch_[r]);
            }
        }
        // Needed here too: a mode word clears the latch with the coil power bit and may turn its
        // port into an input, which ends the power of every coil.
        CheckCoils();
        return;
    }
    // The latch keeps its old value, so a refused write moves no chain.
    if (!IsOutput(reg)) {
        Fault("write to input port " + Hex(static_cast<unsigned>(0x300 + reg), 3));
        return;
    }
    const std::uint8_t old = latch_[reg];
    // The latch is set before CheckCoils reads it, and the chains are shifted in between, so the
    // coils are judged by the state at the end of the write.
    latch_[reg] = value;
    PortWrite(reg, old, value);
    CheckCoils();
}

void EmulatedBoard::PortWrite(int reg, std::uint8_t old, std::uint8_t value) {
    // A clock bit that stays high does not shift again; the program has to lower it first. The
    // data bit is taken from the same write: register 0 going from 0x00 to 0x03 shifts a 1 into
    // the turnout chain.
    const std::uint8_t rising = static_cast<std::uint8_t>(value & ~old);
    auto bit = [value](std::uint8_t mask) { return (value & mask) != 0; };
    switch (reg) {
    case 0: // 0x300
        if (rising & 0x02) {
            turnout_.Shift(bit(0x01));
        }
        if (rising & 0x08) {
            // Takes a copy of the inputs as they are now. A test that changes an input afterwards
            // is seen by the program only after the next load pulse. Position 1 can be read at
            // once, without a shift.
            loaded_ = inputs_;
            inputPos_ = 1;
            ++loads_;
        }
        if (rising & 0x20) {
            led_[1].Shift(bit(0x10));
        }
        if (rising & 0x80) {
            led_[0].Shift(bit(0x40));
        }
        break;
    case 1: // 0x301
        if (rising & 0x04) {
            signal_.Shift(bit(0x01));
        }
        if (rising & 0x02) {
            ++inputPos_;
            ++shifts_;
        }
        // The shift is handled before the latch, so a write that raises 0x08 and 0x10 together
        // latches with the new bit already in the chain.
        if (rising & 0x08) {
            block_.Shift(bit(0x80));
        }
        if (rising & 0x10) {
            block_.LatchOut();
        }
        // LED chains 1 and 2 get their clock and data through register 0 but are latched here;
        // chain 3 has all its bits in register 6.
        if (rising & 0x20) {
            led_[0].LatchOut();
        }
        if (rising & 0x40) {
            led_[1].LatchOut();
        }
        break;
    case 6: // 0x306
        // Counts only the rise; holding the bit high or lowering it is no sign of life.
        if (rising & 0x01) {
            ++watchdogRises_;
            watchdogTimes_.push_back(GetClock().TimeOfDayMs());
        }
        if (rising & 0x04) {
            // Only zeros are shifted into this chain, as no data bit is read for it.
            extra_.Shift(false);
        }
        if (rising & 0x08) {
            extra_.LatchOut();
            ++extraLatches_;
        }
        if (rising & 0x20) {
            led_[2].Shift(bit(0x10));
        }
        if (rising & 0x40) {
            led_[2].LatchOut();
        }
        break;
    default:
        break;
    }
}

void EmulatedBoard::CheckCoils() {
    std::vector<CoilEvent> now;
    // A coil has power when bit 2 of register 0 is on, that port is an output and the coil's stage
    // holds a 1. The stages count, not the latched outputs, so a shift under power moves the power
    // to the next coil at once.
    if ((latch_[0] & 0x04) != 0 && IsOutput(0)) {
        auto collect = [&now](const Chain& c, CoilEvent::Chain kind) {
            if (c.ones == 0) {
                return;
            }
            for (std::size_t i = 0; i < c.stages.size(); ++i) {
                if (c.stages[i] != 0) {
                    now.push_back({kind, static_cast<int>(i + 1)});
                }
            }
        };
        collect(turnout_, CoilEvent::Turnout);
        collect(signal_, CoilEvent::Signal);
    }
    const bool changed = now != powered_;
    // Read once, so a coil going off and another coming on in the same write get the same time.
    // Without a change the clock is not asked, and the loops below find nothing to record.
    const std::int64_t at = changed ? GetClock().TimeOfDayMs() : 0;
    for (const CoilEvent& e : now) {
        if (std::find(powered_.begin(), powered_.end(), e) == powered_.end()) {
            history_.push_back(e);
            // An off time of -1 marks a span that is still open.
            spans_.push_back({e, at, -1});
        }
    }
    for (const CoilEvent& e : powered_) {
        if (std::find(now.begin(), now.end(), e) != now.end()) {
            continue;
        }
        // Searched from the newest span back, since a coil can have had power many times and only
        // its last span is open.
        for (auto it = spans_.rbegin(); it != spans_.rend(); ++it) {
            if (it->coil == e && it->off < 0) {
                it->off = at;
                break;
            }
        }
    }
    // Counts both chains together, so a turnout coil and a signal coil at once set the mark too.
    // Nothing here resets it.
    if (now.size() > 1) {
        twoCoils_ = true;
    }
    // Must stay last: both loops above compare with the coils of the write before.
    powered_ = std::move(now);
}

// ---- queries ------------------------------------------------------------------------------

std::vector<EmulatedBoard::RegisterAccess> EmulatedBoard::RegisterLog() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

void EmulatedBoard::ClearLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
}

std::uint8_t EmulatedBoard::ModeWord(int chip) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Chips count from 1 here but from 0 in the array; another number gives 0, the same as a chip
    // not yet programmed.
    return (chip == 1 || chip == 2) ? mode_[chip - 1] : 0;
}

std::uint8_t EmulatedBoard::Latch(std::uint16_t reg) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return (reg >= 0x300 && reg <= 0x307) ? latch_[reg - 0x300] : 0;
}

std::vector<std::string> EmulatedBoard::Faults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_;
}

std::uint8_t EmulatedBoard::AdapterControl() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return control_;
}

std::string EmulatedBoard::Snapshot() const {
    // Reads the members directly, because the public queries would lock the mutex a second time.
    // The text leaves out the access count, the port time and the live inputs, so two runs may
    // differ in these and still match.
    std::lock_guard<std::mutex> lock(mutex_);
    std::ostringstream text;
    auto bits = [&text](const char* name, const std::vector<std::uint8_t>& v) {
        text << name << " ";
        for (const std::uint8_t b : v) {
            text << (b != 0 ? '1' : '0');
        }
        text << "\n";
    };
    text << "mode " << Hex(mode_[0], 2) << " " << Hex(mode_[1], 2) << "\nlatches";
    for (const std::uint8_t l : latch_) {
        text << " " << Hex(l, 2);
    }
    text << "\ntransfers";
    for (const RegisterAccess& a : log_) {
        text << " " << (a.write ? "w" : "r") << Hex(a.reg, 3) << "=" << Hex(a.value, 2);
    }
    text << "\n";
    const std::pair<const char*, const Chain*> chains[] = {
        {"turnout", &turnout_}, {"signal", &signal_}, {"block", &block_}, {"led1", &led_[0]},
        {"led2", &led_[1]},     {"led3", &led_[2]},   {"extra", &extra_}};
    for (const auto& [name, chain] : chains) {
        bits((std::string(name) + " stages").c_str(), chain->stages);
        bits((std::string(name) + " outputs").c_str(), chain->outputs);
    }
    text << "coils";
    for (const CoilSpan& span : spans_) {
        // A finished span reads like "turnout coil 3@500-700"; one still under power ends in
        // "--1".
        text << " " << span.coil << "@" << span.on << "-" << span.off;
    }
    text << (twoCoils_ ? " two at once" : "") << "\nwatchdog " << watchdogRises_;
    for (const std::int64_t at : watchdogTimes_) {
        text << " " << at;
    }
    text << "\nextra latches " << extraLatches_ << "\ninputs loads " << loads_ << " shifts "
         << shifts_ << " at " << inputPos_ << "\nport data " << Hex(dataLatch_, 2) << " control "
         << Hex(control_, 2) << " register " << address_ << "\nfaults";
    for (const std::string& f : faults_) {
        text << " [" << f << "]";
    }
    text << "\n";
    return text.str();
}

bool EmulatedBoard::TurnoutStage(int stage) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return turnout_.At(stage);
}

bool EmulatedBoard::SignalStage(int stage) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return signal_.At(stage);
}

bool EmulatedBoard::BlockStage(int stage) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return block_.At(stage);
}

std::uint8_t EmulatedBoard::BlockOutput(int block) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::uint8_t v = 0;
    for (int j = 0; j < 8; ++j) {
        // Each block owns eight outputs, the lowest bit first: block 2 covers stages 9 to 16, and
        // stage 9 is bit 0. Stages beyond the chain leave their bit 0.
        const int stage = 8 * (block - 1) + j + 1;
        if (stage >= 1 && stage <= static_cast<int>(block_.outputs.size()) &&
            block_.outputs[stage - 1] != 0) {
            v = static_cast<std::uint8_t>(v | (1u << j));
        }
    }
    return v;
}

bool EmulatedBoard::Led(int chain, int k) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (chain < 1 || chain > 3) {
        return false;
    }
    const Chain& c = led_[chain - 1];
    // Reads the latched output, which is what the LED shows; LedStage reads the shift stage behind
    // it, which can differ until the next latch.
    return k >= 1 && k <= static_cast<int>(c.outputs.size()) && c.outputs[k - 1] != 0;
}

bool EmulatedBoard::LedStage(int chain, int k) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return chain >= 1 && chain <= 3 && led_[chain - 1].At(k);
}

int EmulatedBoard::LedsOn(int chain) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (chain < 1 || chain > 3) {
        return 0;
    }
    const auto& out = led_[chain - 1].outputs;
    return static_cast<int>(std::count(out.begin(), out.end(), 1));
}

int EmulatedBoard::ExtraLatches() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return extraLatches_;
}

bool EmulatedBoard::CoilPower() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Tells only the latch bit; whether a coil really has power also depends on the stages, see
    // PoweredCoils.
    return (latch_[0] & 0x04) != 0;
}

std::vector<CoilEvent> EmulatedBoard::PoweredCoils() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return powered_;
}

std::vector<CoilEvent> EmulatedBoard::CoilHistory() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return history_;
}

bool EmulatedBoard::TwoCoilsEverPowered() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return twoCoils_;
}

bool EmulatedBoard::Watchdog() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return (latch_[6] & 0x01) != 0;
}

int EmulatedBoard::WatchdogRises() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return watchdogRises_;
}

std::vector<EmulatedBoard::CoilSpan> EmulatedBoard::CoilSpans() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return spans_;
}

std::vector<std::int64_t> EmulatedBoard::WatchdogRiseTimes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return watchdogTimes_;
}

// ---- inputs -------------------------------------------------------------------------------

void EmulatedBoard::SetInputLocked(int position, std::uint8_t bit, bool on) {
    // A position outside the board is recorded as a fault, so a test with a wrong number is
    // noticed; SetRawInput passes over such a position without a word.
    if (position < 1 || position > static_cast<int>(inputs_.size())) {
        Fault("input position " + std::to_string(position) + " outside the board");
        return;
    }
    std::uint8_t& b = inputs_[position - 1];
    // Each position holds one byte in which each input chain has its own bit, so switching one
    // chain leaves the others at that position alone.
    b = on ? static_cast<std::uint8_t>(b | bit) : static_cast<std::uint8_t>(b & ~bit);
}

void EmulatedBoard::SetInput(InputChain chain, int position, bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    SetInputLocked(position, static_cast<std::uint8_t>(chain), on);
}

void EmulatedBoard::SetRawInput(int position, std::uint8_t bits) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (position >= 1 && position <= static_cast<int>(inputs_.size())) {
        inputs_[position - 1] = bits;
    }
}

void EmulatedBoard::ClearInputs() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::fill(inputs_.begin(), inputs_.end(), 0);
}

void EmulatedBoard::SetBlockOccupied(int block, bool on) {
    // A block card takes eight positions: 1 and 2 for shorts, 3 and 4 for occupancy, 5 to 8 for
    // buttons, with the odd block on the higher one of each pair. Block 3 is on the second card,
    // at 8 + 4 = 12. SetInput takes the lock, so these helpers must not.
    const int c = (block - 1) / 2;
    SetInput(InputChain::BlockCards, 8 * c + (block % 2 == 1 ? 4 : 3), on);
}

void EmulatedBoard::SetBlockShort(int block, bool on) {
    // Same card order: a short on block 3 is at 8 + 2 = 10, on block 4 at 9.
    const int c = (block - 1) / 2;
    SetInput(InputChain::BlockCards, 8 * c + (block % 2 == 1 ? 2 : 1), on);
}

void EmulatedBoard::SetBlockCardButton(int button, bool on) {
    // Four buttons a card: button 6 is the second one on the second card, at 8 + 5 + 1 = 14.
    const int c = (button - 1) / 4;
    SetInput(InputChain::BlockCards, 8 * c + 5 + (button - 1) % 4, on);
}

void EmulatedBoard::SetAuxOccupied(int auxBlock, bool on) {
    // Four blocks a card here, in the first half of its eight positions: block 6 is at 8 + 1 + 1 =
    // 10.
    const int c = (auxBlock - 1) / 4;
    SetInput(InputChain::AuxCards, 8 * c + 1 + (auxBlock - 1) % 4, on);
}

void EmulatedBoard::SetAuxButton(int button, bool on) {
    // These buttons are numbered from 257: button 262 becomes 6, the second on the second card, at
    // position 14.
    const int k = button - 256;
    const int c = (k - 1) / 4;
    SetInput(InputChain::AuxCards, 8 * c + 5 + (k - 1) % 4, on);
}

void EmulatedBoard::SetDetector(int detector, bool on) {
    SetInput(InputChain::Detectors, detector, on);
}

void EmulatedBoard::SetChainButton(int number, bool on) {
    // Numbers from 1001 belong to the first chain and from 2001 to the second: 1005 is position 5
    // of the first, 2003 position 3 of the second.
    if (number > 2000) {
        SetInput(InputChain::Buttons2, number - 2000, on);
    } else {
        SetInput(InputChain::Buttons1, number - 1000, on);
    }
}

int EmulatedBoard::InputLoads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loads_;
}

int EmulatedBoard::InputShifts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shifts_;
}

// ---- the installed component -------------------------------------------------------------

EmulatedHardware::EmulatedHardware(BoardShape shape) : board(shape), port(&board), hard(&port) {
    // Both pointers lead to members of this object, so it has to outlive every use of the
    // installed hardware.
    SetPortIo(&port);
    SetVarex(&hard);
}

EmulatedHardware::~EmulatedHardware() {
    // Taken back in the reverse order and before the members are destroyed, so neither pointer is
    // left on a dead object.
    SetVarex(nullptr);
    SetPortIo(nullptr);
}

void EmulatedHardware::UseAdapter(std::uint16_t base) {
    // The board and the program must agree on the way and the base address; switching one side
    // alone would turn the accesses into faults.
    board.UseAdapter(base);
    hard.LptModus = 1;
    hard.SetLptBasis(base);
}

} // namespace varex::test
