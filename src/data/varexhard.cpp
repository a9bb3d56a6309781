/*
 * Keeps byte images of a layout's outputs and inputs and moves them to and from shift-register
 * chains by toggling single bits of port registers, either directly or through a parallel-port
 * adapter. Setters such as SetBlockDrive and SetLed change images only; WriteBlocks and WriteLeds
 * clock them out, and the Scan methods read the inputs and decode them. Transfers run under
 * mutex_, which methods ending in Locked expect to be held. A coil pulse is started and ended by
 * separate calls, with portAWert_ carrying its power bit in between. If InitHardware cannot reach
 * the ports it switches to simulation, in which chain transfers are skipped.
 */
#include "data/varexhard.h"

#include "data/program_events.h"
#include "platform/byte_codec.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/write_journal.h"

#include <algorithm>
#include <exception>
#include <type_traits>

namespace varex {

namespace {

// Set by SetVarex and not owned here, so the object must outlive its use. While it is null,
// Varex() falls back to its own static instance.
std::atomic<TvarexHard*> installed{nullptr};

// A chain length above the bound of the image it indexes.
void RequireLength(long long length, long long bound) {
    if (length > bound) {
        throw RangeError();
    }
}

// Input positions of the decoders (card c counted from 0).
int BlockShortPos(int block) {
    // Two blocks share a card of eight positions, with the odd block behind the even one: block 3
    // gives c = 1 and position 10, block 4 gives position 9.
    const int c = (block - 1) / 2;
    return 8 * c + (block % 2 == 1 ? 2 : 1);
}
// Same card layout as BlockShortPos, two positions further on: block 1 reads position 4, block 2
// position 3, block 3 position 12.
int BlockOccPos(int block) {
    const int c = (block - 1) / 2;
    return 8 * c + (block % 2 == 1 ? 4 : 3);
}
// Button k (1-based) of a card chain: four buttons per card behind its four status positions.
int CardButtonPos(int k) {
    // Button 4 is position 8, the last of the first card; button 5 starts the next card at 8 + 5 =
    // 13.
    const int c = (k - 1) / 4;
    return 8 * c + 5 + (k - 1) % 4;
}
// Four entries per card, in its first four positions: aux 4 reads position 4, aux 5 skips the
// button positions and reads 9.
int AuxOccPos(int aux) {
    const int c = (aux - 1) / 4;
    return 8 * c + 1 + (aux - 1) % 4;
}

// Stores one decoded input in its image entry; when the entry changes, number goes to changed.
void StoreInput(ImageByte& entry, bool on, int number, std::int32_t& changed) {
    // An unchanged entry leaves changed alone, so the caller must preset it to tell whether
    // anything happened. The scans count upwards, so of several changes in one scan the highest
    // number remains.
    const std::uint8_t v = on ? 1 : 0;
    if (entry.exchange(v) != v) {
        changed = number;
    }
}

// One input byte carries several independent inputs side by side. The decoders read the same
// EinDat positions with different masks, so one read of the chain serves all the groups.
constexpr std::uint8_t kInBlockCards = 0x01;
constexpr std::uint8_t kInButtons1 = 0x02;
constexpr std::uint8_t kInAuxCards = 0x08;
constexpr std::uint8_t kInDetectors = 0x10;
constexpr std::uint8_t kInButtons2 = 0x20;

} // namespace

// Keeps the lowest three bits of the register and fills the upper ones according to bit 2: a
// register ending in 1 becomes 0xF9, one ending in 5 becomes 0xF5. Registers that differ only
// above bit 2 get the same address.
std::uint8_t AdapterAddress(std::uint16_t reg) {
    const auto low = static_cast<std::uint8_t>(reg & 7);
    return static_cast<std::uint8_t>((reg & 4) == 0 ? (low | 0xF8) : (low | 0xF0));
}

// Access to the ports is requested here, but the mode bytes of the two chips go out only with
// InitHardware or ResetChains.
TvarexHard::TvarexHard(PortIo* io) : io_(io) {
    OpenPorts();
}

// A tap, while one is set, takes the place of the backend for port traffic that goes through here.
PortIo& TvarexHard::Io() const {
    if (PortIo* tap = tap_.load(std::memory_order_relaxed)) {
        return *tap;
    }
    return Backend();
}

// The enumerator's number is passed on as the LED chain number, so the LED enumerators must stay 1
// to 3, as WriteLedChainTo tells them apart. port_a matters only to the LED chains on port A1.
void TvarexHard::OwnChainIo::Write(Chain chain, std::uint8_t port_a, const std::uint8_t* bytes,
                                   int n) {
    if (chain == Chain::Blocks) {
        hard_.WriteBlocksTo(Io(), bytes, n);
        return;
    }
    hard_.WriteLedChainTo(Io(), port_a, bytes, n, static_cast<int>(chain));
}

// got advances only after a byte has really been read, because the right side of the assignment is
// evaluated first. If a transfer throws, ReadInputsLocked can therefore still keep the bytes that
// arrived.
void TvarexHard::OwnChainIo::Read(std::uint8_t port_a, std::uint8_t* bytes, int n, int& got) {
    PortIo& io = Io();
    // Bit 0x08 is raised and dropped once before the first byte. port_a stays in both writes, so a
    // coil pulse running meanwhile does not lose its power.
    hard_.PortOutTo(io, kRegPortA1, static_cast<std::uint8_t>(port_a | 0x08));
    hard_.PortOutTo(io, kRegPortA1, port_a);
    // The first byte is read before the first clock; each clock on 0x02 then brings up the next
    // one.
    for (int i = 0; i < n; ++i) {
        bytes[got++] = hard_.PortInTo(io, kRegPortC1);
        hard_.PortOutTo(io, kRegPortB1, 0x02);
        hard_.PortOutTo(io, kRegPortB1, 0x00);
    }
}

// The order of this list is part of the saved format: SaveState writes the images in it and
// LoadState reads them back in it. Reordering or resizing an image makes earlier states unreadable
// or puts their bytes in the wrong place.
std::array<TvarexHard::ImageSpan, TvarexHard::kImages> TvarexHard::Images() {
    auto span = [](const char* name, auto& image) {
        using Image = std::remove_reference_t<decltype(image)>;
        return ImageSpan{name, image.data(), Image::low, static_cast<int>(Image::length)};
    };
    return {span("BlockDat", BlockDat),       span("BlockKZ", BlockKZ),
            span("WeichenLage", WeichenLage), span("SignalDat", SignalDat),
            span("EinDat", EinDat),           span("BlockEin", BlockEin),
            span("HBlockEin", HBlockEin),     span("BlockMel", BlockMel),
            span("HBlockMel", HBlockMel),     span("MelderBelegt", MelderBelegt),
            span("TasterEin", TasterEin),     span("Led1Dat", Led1Dat),
            span("Led2Dat", Led2Dat),         span("Led3Dat", Led3Dat)};
}

// Writes the fourteen counts and port numbers, the mode and pulse values, the images and last the
// LED memory, with no field names. LoadState must read exactly this sequence. The image bytes are
// loaded one by one; the LED memory is copied under mutex_.
std::string TvarexHard::SaveState() {
    std::string out;
    TByteWriter w(out);
    for (const WindowValue<std::uint16_t>* n :
         {&BlockAnzahl, &HBlockAnzahl, &MelderAnzahl, &WeichenAnzahl, &SignalAnzahl, &EinDatenBytes,
          &Taster1Anzahl, &Taster2Anzahl, &Led1Anzahl, &Led2Anzahl, &Led3Anzahl, &LptDatenPort,
          &LptStatusPort, &LptSteuerPort}) {
        w.Unsigned(n->load());
    }
    w.Byte(LptModus.load());
    w.Byte(portSimulation_.load());
    w.Byte(static_cast<std::uint8_t>(cause_.load()));
    w.Unsigned(static_cast<std::uint64_t>(pulsPos_.load()));
    w.Byte(portAWert_.load());
    w.Byte(static_cast<std::uint8_t>(pulse_.load()));
    for (const ImageSpan& image : Images()) {
        // The length goes in front of the bytes so that LoadState can refuse an image of another
        // size instead of reading on at a shifted position.
        w.Unsigned(static_cast<std::uint64_t>(image.count));
        for (int i = 0; i < image.count; ++i) {
            w.Byte(image.bytes[i].load(std::memory_order_relaxed));
        }
    }
    // The LED chains as last written ("LED-Ketten nur bei Änderung").
    w.Byte(LedNurAenderung.load());
    std::lock_guard<std::mutex> lock(mutex_);
    w.Signed(lastLedWriteMs_);
    for (const LedMemory& chain : leds_) {
        w.Byte(chain.valid ? 1 : 0);
        w.Unsigned(static_cast<std::uint64_t>(chain.count));
        // Entry 0 of the bit array is unused, hence the + 1; only the first count bits mean
        // anything.
        w.Raw(chain.bits.data() + 1, static_cast<std::size_t>(chain.count));
        w.Signed(chain.writtenMs);
    }
    return out;
}

// Decodes into locals first and stores into the members only after the last check, so a state
// refused by one of these checks leaves the object as it was.
void TvarexHard::LoadState(std::string_view bytes) {
    TByteReader r(bytes);
    std::array<std::uint16_t, 14> counts{};
    for (std::uint16_t& n : counts) {
        n = static_cast<std::uint16_t>(r.Unsigned(0xFFFF));
    }
    const std::uint8_t lpt = r.Byte();
    const std::uint8_t simulation = r.Byte();
    const std::uint8_t cause = r.Byte();
    const auto pos = static_cast<int>(r.Unsigned(4096));
    const std::uint8_t portA = r.Byte();
    const std::uint8_t pulse = r.Byte();
    // The bounds are the highest enumerators accepted, checked before the bytes are cast. A new
    // enumerator placed after either of them needs the bound moved along.
    if (lpt > 1 || simulation > 1 ||
        cause > static_cast<std::uint8_t>(SimulationCause::NotBidirectional) ||
        pulse > static_cast<std::uint8_t>(Pulse::Signal)) {
        throw ByteCodecError("Schnittstelle: Wert ausserhalb des Bereichs");
    }
    // Chain lengths beyond the images are refused here, as the configuration keeps them.
    const std::array<int, 11> most{200, 256, 512, 256, 512, 512, 512, 512, 800, 800, 800};
    // Covers the first eleven counts only; the last three entries are port numbers, limited to 16
    // bits when they are read.
    for (std::size_t i = 0; i < most.size(); ++i) {
        if (counts[i] > most[i]) {
            throw ByteCodecError("Schnittstelle: Kettenlänge ausserhalb des Bereichs");
        }
    }
    std::string images;
    for (const ImageSpan& image : Images()) {
        // The length must match this program's array exactly. The bytes are collected in one
        // string, which is handed out again further down in the same order of images.
        if (r.Unsigned() != static_cast<std::uint64_t>(image.count)) {
            throw ByteCodecError("Schnittstelle: Abbild falscher Länge");
        }
        images.append(r.Raw(static_cast<std::size_t>(image.count)));
    }
    const std::uint8_t ledOption = r.Byte();
    const std::int64_t lastLedWrite = r.Signed();
    std::array<LedMemory, 3> leds{};
    for (LedMemory& chain : leds) {
        const std::uint8_t valid = r.Byte();
        chain.count = static_cast<int>(r.Unsigned(800));
        const std::string_view bits = r.Raw(static_cast<std::size_t>(chain.count));
        chain.writtenMs = r.Signed();
        // Only 0 and 1 are accepted because WriteLeds compares these bits directly with those from
        // ReadLedBits, which makes no other values.
        if (valid > 1 || ledOption > 1 ||
            std::any_of(bits.begin(), bits.end(), [](char b) { return b != 0 && b != 1; })) {
            throw ByteCodecError("Schnittstelle: Wert ausserhalb des Bereichs");
        }
        chain.valid = valid != 0;
        std::copy(bits.begin(), bits.end(), chain.bits.begin() + 1);
    }
    WindowValue<std::uint16_t>* targets[] = {
        &BlockAnzahl,   &HBlockAnzahl,  &MelderAnzahl,  &WeichenAnzahl, &SignalAnzahl,
        &EinDatenBytes, &Taster1Anzahl, &Taster2Anzahl, &Led1Anzahl,    &Led2Anzahl,
        &Led3Anzahl,    &LptDatenPort,  &LptStatusPort, &LptSteuerPort};
    // The targets stand in the same order as the list in SaveState; both lists have to be changed
    // together.
    for (std::size_t i = 0; i < counts.size(); ++i) {
        targets[i]->store(counts[i]);
    }
    LptModus = lpt;
    portSimulation_ = simulation;
    cause_ = static_cast<SimulationCause>(cause);
    pulsPos_ = pos;
    portAWert_ = portA;
    pulse_ = static_cast<Pulse>(pulse);
    // Runs on across all images, since their bytes lie end to end in the string.
    std::size_t at = 0;
    for (const ImageSpan& image : Images()) {
        for (int i = 0; i < image.count; ++i) {
            image.bytes[i].store(static_cast<std::uint8_t>(images[at++]));
        }
    }
    LedNurAenderung = ledOption;
    std::lock_guard<std::mutex> lock(mutex_);
    lastLedWriteMs_ = lastLedWrite;
    leds_ = leds;
}

// Data, status and control registers follow one another: base 0x378 gives 0x379 and 0x37A. The
// numbers are only stored here; OpenPorts asks for access to them.
void TvarexHard::SetLptBasis(std::uint16_t base) {
    LptDatenPort = base;
    LptStatusPort = static_cast<std::uint16_t>(base + 1);
    LptSteuerPort = static_cast<std::uint16_t>(base + 2);
}

// ---- port access --------------------------------------------------------------------------

void TvarexHard::PortOutLocked(std::uint16_t reg, std::uint8_t value) {
    // mutex_ must be held: through the adapter one register write takes six port writes, and
    // another thread's transfer in between would pair an address with the wrong data.
    PortOutTo(Io(), reg, value);
}

std::uint8_t TvarexHard::PortInLocked(std::uint16_t reg) {
    return PortInTo(Io(), reg);
}

// Without the adapter this is a single port write. With it, the address and then the value are put
// on the data lines, each followed by its own strobe: value 0x08 for a register ending in 1 sends
// 0xF9, strobe, 0x08, strobe.
void TvarexHard::PortOutTo(PortIo& io, std::uint16_t reg, std::uint8_t value) {
    if (LptModus.load() == 0) {
        io.Out(reg, value);
        return;
    }
    const std::uint16_t data = LptDatenPort.load();
    const std::uint16_t control = LptSteuerPort.load();
    io.Out(data, AdapterAddress(reg));
    io.Out(control, 0x08); // SELECT IN: address strobe
    io.Out(control, 0x00);
    io.Out(data, value);
    io.Out(control, 0x01); // STROBE: data strobe
    io.Out(control, 0x00);
}

std::uint8_t TvarexHard::PortInTo(PortIo& io, std::uint16_t reg) {
    if (LptModus.load() == 0) {
        return io.In(reg);
    }
    const std::uint16_t data = LptDatenPort.load();
    const std::uint16_t control = LptSteuerPort.load();
    io.Out(data, AdapterAddress(reg));
    io.Out(control, 0x08);
    io.Out(control, 0x2A); // data direction in, SELECT IN, AUTOFEED
    const std::uint8_t value = io.In(data);
    // Ends the read and turns the data lines back to output, which the next transfer needs to put
    // out its address byte.
    io.Out(control, 0x00);
    return value;
}

// Takes mutex_ itself. The mutex is not recursive, so code already holding it must use
// PortInLocked.
std::uint8_t TvarexHard::PortIn(std::uint16_t reg) {
    std::lock_guard<std::mutex> lock(mutex_);
    return PortInLocked(reg);
}

void TvarexHard::PortOut(std::uint16_t reg, std::uint8_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    PortOutLocked(reg, value);
}

void TvarexHard::OpenPorts() {
    PortIo& io = Io();
    // Ports are requested one at a time. The counter is wider than a port number, so a range
    // ending at 0xFFFF still terminates.
    auto grant = [&io](unsigned first, unsigned last) {
        for (unsigned p = first; p <= last; ++p) {
            io.EnablePorts(static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(p));
        }
    };
    // A backend that reaches the parallel port through the kernel's driver learns where the
    // adapter's registers are.
    io.AdapterAt(LptDatenPort.load());
    grant(0x300, 0x31F);
    grant(0x330, 0x333);
    // The parallel port's registers only while the adapter is chosen: nothing of the port (nor
    // its device) is asked for while the ISA card is.
    if (LptModus.load() != 0) {
        grant(LptDatenPort.load(), LptSteuerPort.load());
    }
}

// Has its own mutex, so a caller asking for the reason does not wait for a chain transfer.
// InitHardware takes refusalMutex_ while holding mutex_, so the two must not be nested the other
// way round.
PortRefusal TvarexHard::Refusal() const {
    std::lock_guard<std::mutex> lock(refusalMutex_);
    return refusal_;
}

void TvarexHard::SetCause(SimulationCause cause, const PortRefusal& refusal) {
    {
        std::lock_guard<std::mutex> lock(refusalMutex_);
        refusal_ = refusal;
    }
    cause_ = cause;
}

// Uses the writing of the two mode bytes as the probe: if both go through, simulation ends; if
// either throws, it begins, with the cause taken from the PortError or set to Unknown for other
// exceptions.
void TvarexHard::InitHardware() {
    bool ok = false;
    SimulationCause cause = SimulationCause::None;
    PortRefusal refusal;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // What the LED outputs show after a new start is not known, so the next WriteLeds has to
        // send all chains.
        ForgetLedsLocked();
        try {
            PortOutLocked(kRegCtrl1, kModeChip1);
            PortOutLocked(kRegCtrl2, kModeChip2);
            portSimulation_ = 0;
            ok = true;
        } catch (const PortError& e) {
            portSimulation_ = 1;
            cause = CauseOf(e.Denial());
            refusal = e.Refusal();
        } catch (const std::exception&) {
            portSimulation_ = 1;
            cause = SimulationCause::Unknown;
        }
        SetCause(cause, refusal);
    }
    // The message box is shown outside the lock, so that the other thread's transfers are
    // not held up while it is open. (A replay's simulation is no fault.)
    if (!ok && !Backend().ForReplay()) {
        TellFault(SimulationMessage(cause, refusal));
    }
}

// Judges by the bytes of the input chain: 255 is taken as an open line, and up to four of them are
// tolerated. With 40 bytes, four at 255 still count as found, five do not; a chain of four bytes
// or fewer passes. In simulation the result is false and the cause stays as it was.
bool TvarexHard::TestCard() {
    ReadInputs();
    if (PortSimulation() != 0) {
        return false;
    }
    const int n = std::min<int>(EinDatenBytes, EinDat.high);
    int open = 0;
    int echoed = 0;
    for (int i = 1; i <= n; ++i) {
        open += EinDat[i] == 255 ? 1 : 0;
        echoed += EinDat[i] == AdapterAddress(kRegPortC1) ? 1 : 0;
    }
    // A port that cannot turn its data lines round hands back the address just written. All input
    // bytes equal to one address could still be real inputs, so a second register must echo its
    // own address too. n > 0 is needed because an empty chain would satisfy echoed == n; the extra
    // transfer comes last, only when the rest holds.
    if (LptModus.load() != 0 && n > 0 && echoed == n &&
        PortIn(kRegPortB2) == AdapterAddress(kRegPortB2)) {
        SetCause(SimulationCause::NotBidirectional, {});
        return false;
    }
    const bool found = open <= 4;
    SetCause(found ? SimulationCause::None : SimulationCause::NoCard, {});
    return found;
}

// ---- images -------------------------------------------------------------------------------

void TvarexHard::ClearImages() {
    // The counts are copied once and checked before the first store, so a count that is too large
    // throws with nothing cleared, and the loops run on the values that were checked.
    const int blocks = BlockAnzahl;
    const int hblocks = HBlockAnzahl;
    const int melder = MelderAnzahl;
    const int bytes = EinDatenBytes;
    const int weichen = WeichenAnzahl;
    const int signale = SignalAnzahl;
    RequireLength(blocks, BlockDat.high);
    RequireLength(2 * blocks, HBlockEin.high);
    RequireLength(hblocks, HBlockMel.high);
    RequireLength(melder, MelderBelegt.high);
    RequireLength(bytes, EinDat.high);
    RequireLength(weichen, WeichenLage.high);
    RequireLength(signale, SignalDat.high);
    for (int n = 1; n <= blocks; ++n) {
        BlockDat[n] = 0;
        BlockKZ[n] = 0;
        BlockEin[n] = 0;
        BlockMel[n] = 0;
    }
    for (int n = 1; n <= 2 * blocks; ++n) {
        HBlockEin[n] = 0;
    }
    for (int n = 1; n <= hblocks; ++n) {
        HBlockMel[n] = 0;
    }
    // This image is cleared from entry 0, the others from entry 1.
    for (int n = 0; n <= melder; ++n) {
        MelderBelegt[n] = 0;
    }
    for (int n = 1; n <= bytes; ++n) {
        EinDat[n] = 0;
    }
    for (int n = 1; n <= weichen; ++n) {
        WeichenLage[n] = 0;
    }
    for (int n = 1; n <= signale; ++n) {
        SignalDat[n] = 0;
    }
    // The LED and button images are cleared over their whole length whatever the counts are, so
    // entries above a shortened chain do not survive.
    for (int n = 1; n <= 800; ++n) {
        Led1Dat[n] = 0;
        Led2Dat[n] = 0;
        Led3Dat[n] = 0;
    }
    for (int n = 1; n <= 1536; ++n) {
        TasterEin[n] = 0;
    }
}

namespace {

// An image byte about to be set, for the write journal (self-check builds).
void Noted([[maybe_unused]] const ImageByte& image, [[maybe_unused]] int value) {
#if VAREX_SELF_CHECK
    // Must run before the store: it compares with the old value, and a store that changes nothing
    // is not recorded.
    if (TWriteJournal* journal = TWriteJournal::Open(); journal != nullptr && image != value) {
        journal->Image(&image);
    }
#endif
}

} // namespace

// Builds the block's byte: bits 0 and 1 belong to SetBlockSection and are kept, bit 2 is the
// direction, bit 3 on or off, bits 4 to 7 the speed step. Both sections on, ein, direction 1 and
// step 5 give 0x03 + 0x50 + 0x08 + 0x04 = 0x5F. Nothing is sent until WriteBlocks.
void TvarexHard::SetBlockDrive(int block, bool ein, int richtung, int fahrstufe) {
    if (!BlockDat.InRange(block) || !BlockEin.InRange(block) || fahrstufe < 0 || fahrstufe > 15) {
        throw RangeError();
    }
    Noted(BlockEin[block], ein ? 1 : 0);
    BlockEin[block] = ein ? 1 : 0;
    int v = (BlockDat[block] & 3) | (fahrstufe << 4);
    v = ein ? (v | 0x08) : (v & ~0x08);
    v = richtung == 0 ? (v & ~0x04) : (v | 0x04);
    Noted(BlockDat[block], v);
    BlockDat[block] = static_cast<std::uint8_t>(v);
}

// Two sections share a block's byte: sections 5 and 6 both belong to block 3, 5 as bit 0x01 and 6
// as bit 0x02. The other bits are kept as SetBlockDrive left them.
void TvarexHard::SetBlockSection(int hblock, bool ein) {
    const int block = (hblock + 1) / 2;
    if (!HBlockEin.InRange(hblock) || !BlockDat.InRange(block)) {
        throw RangeError();
    }
    Noted(HBlockEin[hblock], ein ? 1 : 0);
    HBlockEin[hblock] = ein ? 1 : 0;
    const int bit = hblock % 2 == 1 ? 0x01 : 0x02;
    const int v = BlockDat[block];
    Noted(BlockDat[block], ein ? (v | bit) : (v & ~bit));
    BlockDat[block] = static_cast<std::uint8_t>(ein ? (v | bit) : (v & ~bit));
}

// A block's byte reaches zero only after both loops: the first clears speed, direction and the on
// bit, the second the two section bits.
void TvarexHard::ClearBlocks() {
    const int blocks = BlockAnzahl;
    RequireLength(blocks, BlockDat.high);
    for (int b = 1; b <= blocks; ++b) {
        SetBlockDrive(b, false, 0, 0);
        BlockEin[b] = 0;
    }
    for (int n = 1; n <= 2 * blocks; ++n) {
        SetBlockSection(n, false);
        HBlockEin[n] = 0;
    }
}

// The thousands digit picks the chain and the rest the LED: 5 is Led1Dat[5], 1005 Led2Dat[5], 2005
// Led3Dat[5]. Numbers below 1 or from 3000 stand for no LED and give null; gaps such as 801 or
// 1000 throw.
ImageByte* TvarexHard::LedImage(int nummer) {
    if (nummer < 1 || nummer / 1000 > 2) {
        return nullptr;
    }
    if (!IsValidLed(nummer)) {
        throw RangeError();
    }
    const int led = nummer % 1000;
    switch (nummer / 1000) {
    case 0:
        return &Led1Dat[led];
    case 1:
        return &Led2Dat[led];
    default:
        return &Led3Dat[led];
    }
}

// A number that stands for no LED is ignored without an error. The value is stored as given; when
// the chain is sent, anything but 0 counts as lit.
void TvarexHard::SetLed(int nummer, std::uint8_t wert) {
    if (ImageByte* image = LedImage(nummer)) {
        Noted(*image, wert);
        *image = wert;
    }
}

// ---- coil pulses --------------------------------------------------------------------------

void TvarexHard::StartTurnoutPulse(int weiche, int lage) {
    if (!WeichenLage.InRange(weiche) || (lage != 1 && lage != 2)) {
        throw RangeError();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Read once, so that ending the old pulse and starting the new one follow the same decision.
    const bool simulation = PortSimulation() != 0;
    // Only one coil may have power: a pulse still running is ended first, so that its bit
    // leaves its chain before the new one is clocked in.
    if (!simulation && pulse_.load() != Pulse::None) {
        EndRunningPulseLocked();
    }
    // Each turnout has two neighbouring outputs, counted from 0: turnout 3 uses position 4 for
    // lage 1 and 5 for lage 2. Position and image are recorded in simulation as well.
    const int pos = lage == 1 ? 2 * weiche - 2 : 2 * weiche - 1;
    pulsPos_ = pos;
    WeichenLage[weiche] = static_cast<std::uint8_t>(lage);
    if (simulation) {
        return;
    }
    // Puts a single 1 into the chain, data bit 0x01 first and then clock bit 0x02. The loop shifts
    // it on by pos stages with the data line at zero, so no second bit follows.
    PortOutLocked(kRegPortA1, 0x01);
    PortOutLocked(kRegPortA1, 0x03);
    PortOutLocked(kRegPortA1, 0x00);
    for (int i = 0; i < pos; ++i) {
        PortOutLocked(kRegPortA1, 0x02);
        PortOutLocked(kRegPortA1, 0x00);
    }
    // Recorded before the power goes on, so that if that write throws, the next start still finds
    // a pulse to end.
    pulse_ = Pulse::Turnout;
    // Power comes last, when the bit stands at its coil; earlier it would reach the coils the bit
    // passes. portAWert_ keeps the 4 so that LED and input transfers on the same port do not
    // switch it off.
    PortOutLocked(kRegPortA1, 0x04);
    portAWert_ = 4;
}

// Power goes off first, for the bit now travels past the remaining coils. With 10 turnouts and
// position 5 the bit stands at stage 6 of 20, and 20 - 5 + 1 = 16 clocks push it out with one to
// spare. The count relies on pulsPos_ from the start of the pulse.
void TvarexHard::EndTurnoutPulseLocked() {
    PortOutLocked(kRegPortA1, 0x00);
    portAWert_ = 0;
    const int clocks = 2 * WeichenAnzahl - pulsPos_ + 1;
    for (int i = 0; i < clocks; ++i) {
        PortOutLocked(kRegPortA1, 0x02);
        PortOutLocked(kRegPortA1, 0x00);
    }
    pulse_ = Pulse::None;
}

// As for turnouts, but with one stage per output and the chain on port B1, while the power bit is
// on A1. With 20 outputs and position 5 this again makes 16 clocks.
void TvarexHard::EndSignalPulseLocked() {
    PortOutLocked(kRegPortA1, 0x00);
    portAWert_ = 0;
    PortOutLocked(kRegPortB1, 0x00);
    const int clocks = SignalAnzahl - pulsPos_ + 1;
    for (int i = 0; i < clocks; ++i) {
        PortOutLocked(kRegPortB1, 0x04);
        PortOutLocked(kRegPortB1, 0x00);
    }
    pulse_ = Pulse::None;
}

// Both callers have made sure that a pulse is running, so the else branch means a turnout pulse.
void TvarexHard::EndRunningPulseLocked() {
    if (pulse_.load() == Pulse::Signal) {
        EndSignalPulseLocked();
    } else {
        EndTurnoutPulseLocked();
    }
}

// With no pulse running it still switches the power bit off and clocks zeros through the turnout
// chain.
void TvarexHard::EndTurnoutPulse() {
    if (PortSimulation() != 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // The bit of a running signal pulse is pushed out of the signal chain, not left there.
    if (pulse_.load() == Pulse::Signal) {
        EndSignalPulseLocked();
    } else {
        EndTurnoutPulseLocked();
    }
}

// ausgang counts from 0 while SignalDat counts from 1, hence the + 1, widened so that the largest
// int cannot overflow. Unlike the turnout start, nothing is recorded in simulation.
void TvarexHard::StartSignalPulse(int ausgang) {
    if (!SignalDat.InRange(static_cast<long long>(ausgang) + 1)) {
        throw RangeError();
    }
    if (PortSimulation() != 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (pulse_.load() != Pulse::None) {
        EndRunningPulseLocked();
    }
    pulsPos_ = ausgang;
    PortOutLocked(kRegPortB1, 0x01);
    PortOutLocked(kRegPortB1, 0x05);
    PortOutLocked(kRegPortB1, 0x00);
    for (int i = 0; i < ausgang; ++i) {
        PortOutLocked(kRegPortB1, 0x04);
        PortOutLocked(kRegPortB1, 0x00);
    }
    pulse_ = Pulse::Signal;
    // This is the same power bit the turnout chain uses. A bit left in the other chain would get
    // power too, which is why a running pulse of either kind is ended above.
    PortOutLocked(kRegPortA1, 0x04);
    portAWert_ = 4;
}

// Mirror of EndTurnoutPulse: a turnout pulse that is running is pushed out of its own chain, since
// clocks on the signal chain would leave its bit in place.
void TvarexHard::EndSignalPulse() {
    if (PortSimulation() != 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (pulse_.load() == Pulse::Turnout) {
        EndTurnoutPulseLocked();
    } else {
        EndSignalPulseLocked();
    }
}

// ---- chains -------------------------------------------------------------------------------

void TvarexHard::ResetChains() {
    if (PortSimulation() != 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // The LEDs go dark here without WriteLeds, so the remembered bits no longer match the outputs.
    ForgetLedsLocked();
    PortOutLocked(kRegCtrl1, kModeChip1);
    PortOutLocked(kRegCtrl2, kModeChip2);
    // Clocks zeros into several chains at once: 0xA2 joins the clocks of LED chains 1 and 2 and
    // the turnouts, 0x0C those of the blocks and signals, and 0x24 contains the clock of LED chain
    // 3.
    for (int i = 0; i < 800; ++i) {
        PortOutLocked(kRegPortA1, 0x00);
        PortOutLocked(kRegPortA1, 0xA2);
        PortOutLocked(kRegPortA1, 0x00);
        PortOutLocked(kRegPortB1, 0x0C);
        PortOutLocked(kRegPortB1, 0x00);
        PortOutLocked(kRegPortB1, 0x00);
        PortOutLocked(kRegPortC2, 0x00);
        PortOutLocked(kRegPortC2, 0x24);
        PortOutLocked(kRegPortC2, 0x00);
    }
    // The block chain has eight stages per block: with more than 100 blocks it is longer than
    // 800 stages, and its far end is cleared with further block clocks before the latch.
    const int blockStages = 8 * std::min<int>(BlockAnzahl, BlockDat.high);
    for (int i = 800; i < blockStages; ++i) {
        PortOutLocked(kRegPortB1, 0x08);
        PortOutLocked(kRegPortB1, 0x00);
    }
    // 0x70 joins the latches of the block chain (0x10) and of LED chains 1 (0x20) and 2 (0x40).
    // Until then the outputs hold their former state while the zeros pass through.
    PortOutLocked(kRegPortB1, 0x70);
    PortOutLocked(kRegPortB1, 0x00);
    PortOutLocked(kRegPortC2, 0x48);
    PortOutLocked(kRegPortC2, 0x00);
    // Both coil chains hold zeros now; no pulse bit is left to push out.
    pulse_ = Pulse::None;
}

void TvarexHard::WriteBlocks() {
    if (PortSimulation() != 0) {
        return;
    }
    const int blocks = BlockAnzahl;
    RequireLength(blocks, BlockDat.high);
    std::lock_guard<std::mutex> lock(mutex_);
    // The image is copied before sending, so a setter called during the slow transfer cannot
    // change what is being sent. Entry 0 is unused and skipped in the call.
    std::array<std::uint8_t, decltype(BlockDat)::high + 1> values{};
    for (int b = 1; b <= blocks; ++b) {
        values[static_cast<std::size_t>(b)] = BlockDat[b];
    }
    Chains().Write(TChainIo::Chain::Blocks, portAWert_, values.data() + 1, blocks);
}

// Sends the last block first and bit 7 before bit 0, because the first bit clocked in travels
// furthest. Each bit is set on 0x80 and then clocked with 0x08. The closing pulse on 0x10 hands
// the whole chain to the outputs at once, so no half-shifted state appears there.
void TvarexHard::WriteBlocksTo(PortIo& io, const std::uint8_t* values, int blocks) {
    for (int b = blocks; b >= 1; --b) {
        const int v = values[b - 1];
        for (int j = 7; j >= 0; --j) {
            const std::uint8_t d = (v & (1 << j)) != 0 ? 0x80 : 0x00;
            PortOutTo(io, kRegPortB1, d);
            PortOutTo(io, kRegPortB1, static_cast<std::uint8_t>(d + 0x08));
            PortOutTo(io, kRegPortB1, 0x00);
        }
    }
    PortOutTo(io, kRegPortB1, 0x10);
    PortOutTo(io, kRegPortB1, 0x00);
}

// Reads into a buffer and copies it to the image afterwards, shifting from index 0 to index 1. The
// length is checked here because the Scan methods call this directly.
void TvarexHard::ReadInputsLocked() {
    const int bytes = EinDatenBytes;
    RequireLength(bytes, EinDat.high);
    std::array<std::uint8_t, decltype(EinDat)::high> read{};
    int got = 0;
    try {
        Chains().Read(portAWert_, read.data(), bytes, got);
    } catch (...) {
        // The bytes read before the refusal stand in the image.
        for (int i = 1; i <= std::min(got, bytes); ++i) {
            EinDat[i] = read[static_cast<std::size_t>(i - 1)];
        }
        throw;
    }
    for (int i = 1; i <= bytes; ++i) {
        EinDat[i] = read[static_cast<std::size_t>(i - 1)];
    }
}

// In simulation EinDat is left as it stands, and the Scan methods then decode whatever it holds.
void TvarexHard::ReadInputs() {
    if (PortSimulation() != 0) {
        return;
    }
    RequireLength(EinDatenBytes, EinDat.high);
    std::lock_guard<std::mutex> lock(mutex_);
    ReadInputsLocked();
}

// Shifts 800 zeros through each LED chain and latches it, regardless of the configured lengths.
// The LED images are not touched, so the next WriteLeds shows their content again. pa keeps a
// running coil pulse powered throughout.
void TvarexHard::ClearLeds() {
    if (PortSimulation() != 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ForgetLedsLocked();
    const std::uint8_t pa = portAWert_;
    PortOutLocked(kRegPortA1, pa);
    for (int i = 0; i < 800; ++i) {
        PortOutLocked(kRegPortA1, static_cast<std::uint8_t>(pa | 0x80));
        PortOutLocked(kRegPortA1, pa);
    }
    PortOutLocked(kRegPortB1, 0x20);
    PortOutLocked(kRegPortB1, 0x00);
    PortOutLocked(kRegPortA1, pa);
    for (int i = 0; i < 800; ++i) {
        PortOutLocked(kRegPortA1, static_cast<std::uint8_t>(pa | 0x20));
        PortOutLocked(kRegPortA1, pa);
    }
    PortOutLocked(kRegPortB1, 0x40);
    PortOutLocked(kRegPortB1, 0x00);
    PortOutLocked(kRegPortC2, 0x00);
    for (int i = 0; i < 800; ++i) {
        PortOutLocked(kRegPortC2, 0x20);
        PortOutLocked(kRegPortC2, 0x00);
    }
    PortOutLocked(kRegPortC2, 0x40);
    PortOutLocked(kRegPortC2, 0x00);
}

// Reduces each value to 0 or 1, so a change between two lit values is no change for WriteLeds.
// Entries above count are not written and must not be compared.
void TvarexHard::ReadLedBits(const CheckedArray<ImageByte, 1, 800>& image, int count,
                             LedBits& bits) {
    for (int k = 1; k <= count; ++k) {
        bits[static_cast<std::size_t>(k)] = image[k] != 0 ? 1 : 0;
    }
}

// Clearing valid is enough: WriteLeds then finds no chain the same and sends each one. The caller
// holds mutex_.
void TvarexHard::ForgetLedsLocked() {
    for (LedMemory& chain : leds_) {
        chain.valid = false;
    }
}

void TvarexHard::WriteLedChain(const LedBits& bits, int count, int chain) {
    Chains().Write(static_cast<TChainIo::Chain>(chain), portAWert_, bits.data() + 1, count);
}

// Sends the highest LED first, since it has to travel furthest. A lit LED takes three writes, a
// dark one two, because the data line is already low: on chain 1 with pa 0x04, lit is 0x44, 0xC4,
// 0x04 and dark 0x84, 0x04. A count of 0 sends only the latch pulse.
void TvarexHard::WriteLedChainTo(PortIo& io, std::uint8_t port_a, const std::uint8_t* bits,
                                 int count, int chain) {
    const auto lit = [bits](int k) { return bits[k - 1] != 0; };
    if (chain == 3) {
        for (int k = count; k >= 1; --k) {
            if (lit(k)) {
                PortOutTo(io, kRegPortC2, 0x10);
                PortOutTo(io, kRegPortC2, 0x30);
                PortOutTo(io, kRegPortC2, 0x00);
            } else {
                PortOutTo(io, kRegPortC2, 0x20);
                PortOutTo(io, kRegPortC2, 0x00);
            }
        }
        PortOutTo(io, kRegPortC2, 0x40);
        PortOutTo(io, kRegPortC2, 0x00);
        return;
    }
    // Chains 1 and 2 take data and clock from port A1 but their latch from B1; chain 3 above has
    // all three on C2.
    const std::uint8_t data = chain == 1 ? 0x40 : 0x10;
    const std::uint8_t clock = chain == 1 ? 0x80 : 0x20;
    const std::uint8_t latch = chain == 1 ? 0x20 : 0x40;
    // Coil power stays as it is (PortAWert) in every write.
    const std::uint8_t pa = port_a;
    for (int k = count; k >= 1; --k) {
        if (lit(k)) {
            PortOutTo(io, kRegPortA1, static_cast<std::uint8_t>(pa | data));
            PortOutTo(io, kRegPortA1, static_cast<std::uint8_t>(pa | data | clock));
            PortOutTo(io, kRegPortA1, pa);
        } else {
            PortOutTo(io, kRegPortA1, static_cast<std::uint8_t>(pa | clock));
            PortOutTo(io, kRegPortA1, pa);
        }
    }
    PortOutTo(io, kRegPortB1, latch);
    PortOutTo(io, kRegPortB1, 0x00);
}

void TvarexHard::WriteLeds() {
    if (PortSimulation() != 0) {
        return;
    }
    // All three lengths are checked before anything is sent, so one bad count does not leave some
    // chains written and others not.
    const std::array<int, 3> counts{Led1Anzahl, Led2Anzahl, Led3Anzahl};
    RequireLength(counts[0], Led1Dat.high);
    RequireLength(counts[1], Led2Dat.high);
    RequireLength(counts[2], Led3Dat.high);
    const std::array<const CheckedArray<ImageByte, 1, 800>*, 3> images{&Led1Dat, &Led2Dat,
                                                                       &Led3Dat};
    std::lock_guard<std::mutex> lock(mutex_);
    if (LedNurAenderung.load() == 0) {
        // Every chain, every time.
        ForgetLedsLocked();
        for (std::size_t c = 0; c < 3; ++c) {
            LedBits bits;
            ReadLedBits(*images[c], counts[c], bits);
            WriteLedChain(bits, counts[c], static_cast<int>(c) + 1);
        }
        return;
    }
    // Only what changed, and each chain at least once a second: a chain is written now when its
    // next write, as far apart as this write is from the last, would come more than a second
    // after its last.
    const std::int64_t now = GetClock().TimeOfDayMs();
    // Expects the next call as far away as the last one was, at most a second. With a gap of 300
    // ms an unchanged chain written 700 ms ago is skipped (700 + 300 = 1000); at 701 ms it is
    // sent. The first call has no predecessor and uses 0.
    const std::int64_t gap =
        lastLedWriteMs_ < 0 ? 0 : std::min<std::int64_t>(ElapsedMs(lastLedWriteMs_, now), 1000);
    // Kept on each call in this mode, even if no chain is sent, because the gap measures the
    // distance between calls.
    lastLedWriteMs_ = now;
    for (std::size_t c = 0; c < 3; ++c) {
        const int count = counts[c];
        LedMemory& memory = leds_[c];
        LedBits bits;
        ReadLedBits(*images[c], count, bits);
        const bool same =
            memory.valid && memory.count == count &&
            std::equal(bits.begin() + 1, bits.begin() + 1 + count, memory.bits.begin() + 1);
        if (same && ElapsedMs(memory.writtenMs, now) + gap <= 1000) {
            continue;
        }
        // Until the chain is written whole, nothing is known of it.
        memory.valid = false;
        WriteLedChain(bits, count, static_cast<int>(c) + 1);
        memory.valid = true;
        memory.count = count;
        memory.bits = bits;
        memory.writtenMs = now;
    }
}

// Sets bit 0x01 of port C2 until WatchdogLow clears it. The port is shared with LED chain 3, and
// WriteLedChainTo also leaves C2 at zero after writing that chain.
void TvarexHard::WatchdogHigh() {
    if (PortSimulation() != 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    PortOutLocked(kRegPortC2, 0x01);
}

void TvarexHard::WatchdogLow() {
    if (PortSimulation() != 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    PortOutLocked(kRegPortC2, 0x00);
}

// ---- decoders -----------------------------------------------------------------------------

bool TvarexHard::ScanShortCircuits() {
    const int blocks = BlockAnzahl;
    RequireLength(blocks, BlockKZ.high);
    // Each position is checked, not just that of the last block, since the odd block of a card
    // lies higher: block 3 needs position 10, block 4 only 9.
    for (int n = 1; n <= blocks; ++n) {
        RequireLength(BlockShortPos(n), EinDat.high);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (PortSimulation() == 0) {
        ReadInputsLocked();
    }
    // Stores the state of each block and returns whether at least one is short-circuited. Which
    // block changed is not told; ScanOccupancy reports that.
    bool any = false;
    for (int n = 1; n <= blocks; ++n) {
        const bool kz = (EinDat[BlockShortPos(n)] & kInBlockCards) != 0;
        BlockKZ[n] = kz ? 1 : 0;
        any = any || kz;
    }
    return any;
}

// Decodes four groups from a single read of the chain. Each reference receives the last number
// that changed in its group and is left alone otherwise. A short circuit already stored in BlockKZ
// by ScanShortCircuits is no change here and is not reported.
void TvarexHard::ScanOccupancy(std::int32_t& block, std::int32_t& hblock, std::int32_t& melder,
                               std::int32_t& kz) {
    const int blocks = BlockAnzahl;
    const int hblocks = HBlockAnzahl;
    const int detectors = MelderAnzahl;
    RequireLength(blocks, BlockMel.high);
    RequireLength(hblocks, HBlockMel.high);
    RequireLength(detectors, MelderBelegt.high);
    RequireLength(detectors, EinDat.high);
    for (int n = 1; n <= blocks; ++n) {
        RequireLength(BlockOccPos(n), EinDat.high);
        RequireLength(BlockShortPos(n), EinDat.high);
    }
    for (int n = 1; n <= hblocks; ++n) {
        RequireLength(AuxOccPos(n), EinDat.high);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (PortSimulation() == 0) {
        ReadInputsLocked();
    }
    for (int n = 1; n <= blocks; ++n) {
        StoreInput(BlockMel[n], (EinDat[BlockOccPos(n)] & kInBlockCards) != 0, n, block);
    }
    for (int n = 1; n <= hblocks; ++n) {
        StoreInput(HBlockMel[n], (EinDat[AuxOccPos(n)] & kInAuxCards) != 0, n, hblock);
    }
    // Detectors sit one to a byte, so detector n is read straight from EinDat[n], without a card
    // position.
    for (int n = 1; n <= detectors; ++n) {
        StoreInput(MelderBelegt[n], (EinDat[n] & kInDetectors) != 0, n, melder);
    }
    for (int n = 1; n <= blocks; ++n) {
        StoreInput(BlockKZ[n], (EinDat[BlockShortPos(n)] & kInBlockCards) != 0, n, kz);
    }
}

// Reports the number within the group, not the index in TasterEin: a change of button 3 on the
// second chain is stored in entry 1027 and returned as 3 in taster2.
void TvarexHard::ScanButtons(std::int32_t& taster, std::int32_t& htaster, std::int32_t& taster1,
                             std::int32_t& taster2) {
    const int cardButtons = 2 * BlockAnzahl;
    const int auxButtons = HBlockAnzahl;
    const int chain1 = Taster1Anzahl;
    const int chain2 = Taster2Anzahl;
    // Each group keeps to its own part of TasterEin.
    RequireLength(cardButtons, 512);
    RequireLength(auxButtons, 256);
    RequireLength(chain1, 512);
    RequireLength(chain2, 512);
    RequireLength(chain1, EinDat.high);
    RequireLength(chain2, EinDat.high);
    // Block and auxiliary buttons use the same positions and differ only in the mask, so one check
    // up to the larger count covers both.
    for (int k = 1; k <= std::max(cardButtons, auxButtons); ++k) {
        RequireLength(CardButtonPos(k), EinDat.high);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (PortSimulation() == 0) {
        ReadInputsLocked();
    }
    for (int k = 1; k <= cardButtons; ++k) {
        StoreInput(TasterEin[k], (EinDat[CardButtonPos(k)] & kInBlockCards) != 0, k, taster);
    }
    for (int k = 1; k <= auxButtons; ++k) {
        StoreInput(TasterEin[256 + k], (EinDat[CardButtonPos(k)] & kInAuxCards) != 0, k, htaster);
    }
    for (int i = 1; i <= chain1; ++i) {
        StoreInput(TasterEin[512 + i], (EinDat[i] & kInButtons1) != 0, i, taster1);
    }
    for (int i = 1; i <= chain2; ++i) {
        StoreInput(TasterEin[1024 + i], (EinDat[i] & kInButtons2) != 0, i, taster2);
    }
}

// ---- the program's component --------------------------------------------------------------

TvarexHard& Varex() {
    // The own instance is built on the first call that finds none installed, and its constructor
    // asks for the ports. A test or replay object must therefore be installed before that call if
    // this is to be avoided.
    TvarexHard* hard = installed.load();
    if (hard != nullptr) {
        return *hard;
    }
    static TvarexHard own;
    return own;
}

// Null brings back the program's own instance; the object handed in stays the caller's.
void SetVarex(TvarexHard* hard) {
    installed.store(hard);
}

void SetLed(int nummer, std::uint8_t wert) {
    Varex().SetLed(nummer, wert);
}

// True means that LedImage will not throw, which includes the numbers that stand for no LED: 0,
// 800 and 3000 pass, 801 and 1000 do not.
bool IsValidLed(int nummer) {
    if (nummer < 1 || nummer / 1000 > 2) {
        return true;
    }
    const int led = nummer % 1000;
    return led >= 1 && led <= 800;
}

} // namespace varex
