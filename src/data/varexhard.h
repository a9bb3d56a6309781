#pragma once
// The hardware component: the program's model of the Varex interface. It reaches the eight
// registers 0x300 .. 0x307 of the interface's two 8255 chips either as an ISA card or through
// the parallel-port adapter, holds the configured length of every shift-register chain and one
// byte image per input and output point, and moves the images through the chains, pulses one
// coil at a time and drives the watchdog bit.
//
// Threads: the GUI thread and the control thread both use the one instance. One mutex makes
// every register transfer and every chain sequence run whole, one at a time. Image entries are
// single bytes, each read and written whole (atomically); the images are otherwise guarded by
// the layout lock, as the tables are.
//
// While `PortSimulation` is set, the port operations return at once, before any register
// access; the image operations act in either state.
#include "data/simulation_cause.h"
#include "platform/checked.h"
#include "platform/image_byte.h"
#include "platform/portio.h"
#include "platform/window_value.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace varex {

// Registers of the interface.
inline constexpr std::uint16_t kRegPortA1 = 0x300; // chip 1 port A: coils, input load, LEDs 1, 2
inline constexpr std::uint16_t kRegPortB1 = 0x301; // chip 1 port B: signal coils, clocks, latches
inline constexpr std::uint16_t kRegPortC1 = 0x302; // chip 1 port C: input chains
inline constexpr std::uint16_t kRegCtrl1 = 0x303;  // chip 1 mode word
inline constexpr std::uint16_t kRegPortB2 = 0x305; // chip 2 port B: input, wired to nothing
inline constexpr std::uint16_t kRegPortC2 = 0x306; // chip 2 port C: watchdog, LED chain 3
inline constexpr std::uint16_t kRegCtrl2 = 0x307;  // chip 2 mode word
inline constexpr std::uint8_t kModeChip1 = 0x89;   // A, B out; C in
inline constexpr std::uint8_t kModeChip2 = 0x82;   // A out, B in, C out

// The message shown when the interface cannot be reached (its first line: the second one tells
// the cause, data/simulation_cause.h).
inline constexpr const char* kNoPortDriverText =
    "Kein Porttreiber installiert, Programm läuft als Simulation!";

// The address byte the parallel-port adapter receives for register reg: bits 7..4 set, bit 3
// chip 1 or bit 2 chip 2, bits 1..0 the chip's register; only bits 0..2 of reg count.
std::uint8_t AdapterAddress(std::uint16_t reg);

// The long chain sequences of the interface (the three LED chains, the block chain, the input
// chain: nearly all of the component's register accesses), each handed over whole: the bytes a
// chain is given, the input bytes read. The component's own (TvarexHard::OwnChains) makes the
// register accesses on its port backend (through the port tap, when one is set); another, set in
// front of it (TvarexHard::SetChainIo), is given each sequence whole and passes it on to the
// component's own or answers it itself. What the accesses are follows from the bytes, the
// coil-power value of register 0x300 and the interface's port (LptModus).
class TChainIo {
public:
    enum class Chain : std::uint8_t { Led1 = 1, Led2 = 2, Led3 = 3, Blocks = 4 };
    // Writes a chain: LEDs one byte each (0 dark, 1 lit), first to last; the block chain the
    // blocks' bytes (BlockDat), first to last. port_a: the coil-power part of register 0x300.
    // PortError when the port refuses a write.
    virtual void Write(Chain chain, std::uint8_t port_a, const std::uint8_t* bytes, int n) = 0;
    // Reads the input chain: n bytes into bytes, got counting those read. PortError when the
    // port refuses an access (the bytes read before it in bytes, counted by got).
    virtual void Read(std::uint8_t port_a, std::uint8_t* bytes, int n, int& got) = 0;

protected:
    ~TChainIo() = default;
};

class TvarexHard {
public:
    // Created with the creation lengths, in simulation, ISA, default parallel-port registers;
    // grants the ports (OpenPorts). io: the port backend (nullptr: the program's, GetPortIo()).
    explicit TvarexHard(PortIo* io = nullptr);
    TvarexHard(const TvarexHard&) = delete;
    TvarexHard& operator=(const TvarexHard&) = delete;

    // ---- chain lengths (set from the card counts of the configuration)
    WindowValue<std::uint16_t> BlockAnzahl{5};    // blocks on block cards, at most 200
    WindowValue<std::uint16_t> HBlockAnzahl{10};  // auxiliary blocks, at most 256
    WindowValue<std::uint16_t> MelderAnzahl{10};  // detectors, at most 512
    WindowValue<std::uint16_t> WeichenAnzahl{10}; // turnouts (two coils each), at most 256
    WindowValue<std::uint16_t> SignalAnzahl{10};  // signal coil outputs, at most 512
    WindowValue<std::uint16_t> EinDatenBytes{10}; // input positions per scan, at most 512
    WindowValue<std::uint16_t> Taster1Anzahl{0};  // buttons of button chain 1, at most 512
    WindowValue<std::uint16_t> Taster2Anzahl{0};  // buttons of button chain 2, at most 512
    WindowValue<std::uint16_t> Led1Anzahl{0};     // LEDs of LED chain 1, at most 800
    WindowValue<std::uint16_t> Led2Anzahl{0};
    WindowValue<std::uint16_t> Led3Anzahl{0};

    // ---- the interface port
    WindowValue<std::uint8_t> LptModus{0};          // 0 ISA card, 1 parallel-port adapter
    WindowValue<std::uint16_t> LptDatenPort{0x278}; // parallel port data register
    WindowValue<std::uint16_t> LptStatusPort{0x279};
    WindowValue<std::uint16_t> LptSteuerPort{0x27A}; // control register
    // Sets the parallel port's data, status and control registers to base, base + 1, base + 2.
    void SetLptBasis(std::uint16_t base);

    // ---- the LED chains
    // 1: "LED-Ketten nur bei Änderung": WriteLeds writes a chain only when its image (or its
    // length) changed since the chain was last written, and otherwise at least about once a
    // second (when its next write would come more than a second after the last), so that a
    // latch disturbed on the card heals within a second. 0 (the default): every WriteLeds
    // writes all three chains.
    WindowValue<std::uint8_t> LedNurAenderung{0};

    // 1: no port access; the port operations return at once.
    std::uint8_t PortSimulation() const { return portSimulation_.load(); }
    // Why the component runs without the card (None while the ports are reached and the card,
    // once tested, answered).
    SimulationCause Cause() const { return cause_.load(); }
    // The refused grant behind the cause (its range, the system's error number, and what was seen
    // of the right).
    PortRefusal Refusal() const;
    // How the component reaches the ports (its port backend's kind).
    std::string PortKind() const { return Io().Kind(); }
    // The device through which the component reaches the parallel port (its port backend's);
    // empty when it reaches the ports themselves.
    std::string PortDevice() const { return Io().Device(); }
    // Position of the pulse bit in its coil chain (it stands on stage PulsPos + 1).
    int PulsPos() const { return pulsPos_.load(); }
    // The coil-power part of register 0x300: 4 while a coil pulse runs, else 0.
    std::uint8_t PortAWert() const { return portAWert_.load(); }

    // ---- images
    CheckedArray<ImageByte, 1, 200> BlockDat;     // per block: speed, drive, direction, aux power
    CheckedArray<ImageByte, 1, 200> BlockKZ;      // 1 = short circuit in block n
    CheckedArray<ImageByte, 1, 256> WeichenLage;  // coil last pulsed per turnout (1, 2; 0 none)
    CheckedArray<ImageByte, 1, 512> SignalDat;    // signal output image (shown by the monitor)
    CheckedArray<ImageByte, 1, 512> EinDat;       // raw input byte per position
    CheckedArray<ImageByte, 1, 456> BlockEin;     // 1 = drive power of block n on
    CheckedArray<ImageByte, 1, 512> HBlockEin;    // 1 = power of auxiliary block n on
    CheckedArray<ImageByte, 1, 200> BlockMel;     // 1 = block n occupied
    CheckedArray<ImageByte, 1, 256> HBlockMel;    // 1 = auxiliary block n occupied
    CheckedArray<ImageByte, 0, 512> MelderBelegt; // 1 = detector n occupied (entry 0 stays 0)
    CheckedArray<ImageByte, 1, 1536> TasterEin;   // 1 = button pressed
    CheckedArray<ImageByte, 1, 800> Led1Dat;
    CheckedArray<ImageByte, 1, 800> Led2Dat;
    CheckedArray<ImageByte, 1, 800> Led3Dat;

    // ---- port access
    // One register transfer (ISA or adapter by LptModus); raises the backend's error when the
    // port may not be accessed. They act in simulation too.
    std::uint8_t PortIn(std::uint16_t reg);
    void PortOut(std::uint16_t reg, std::uint8_t value);
    // Grants 0x300 .. 0x31F, 0x330 .. 0x333 and, while the adapter is chosen (LptModus 1), the
    // parallel port's registers, one port at a time; the results are not examined.
    void OpenPorts();
    // Programs the two mode words and leaves simulation; when that fails, enters simulation
    // and tells the user (kNoPortDriverText and the cause on a second line). Never raises.
    void InitHardware();
    // The hardware test: reads the input chains once (ReadInputs); the card answers unless
    // more than four of the EinDatenBytes input bytes read 255 (lines that nothing drives). In
    // simulation no card answers. With the ports reached, a card that does not answer is the
    // cause (NoCard) until the next test or InitHardware.
    // Through the adapter, a parallel port that is not bidirectional gives back on every read
    // the address byte just written: when every input byte is that of the input register and
    // a read of chip 2's input register gives back its own address byte too, the port is the
    // cause (NotBidirectional), and no card answers.
    bool TestCard();

    // ---- images only
    void ClearImages();
    void SetBlockDrive(int block, bool ein, int richtung, int fahrstufe);
    void SetBlockSection(int hblock, bool ein);
    void ClearBlocks();
    // Switches one LED by its layout number (chain 1: 1..800, chain 2: 1001..1800, chain 3:
    // 2001..2800); numbers below 1 and above the third chain are ignored, LED parts 0 and
    // 801..999 raise RangeError.
    void SetLed(int nummer, std::uint8_t wert);
    // The image byte SetLed writes for LED `nummer`: null for a number outside the three
    // chains (SetLed passes it over); RangeError for a number inside them that names no LED.
    ImageByte* LedImage(int nummer);

    // ---- port operations (nothing while PortSimulation is set)
    void ResetChains();
    // Records the coil (also in simulation), then pulses coil 2 weiche - 1 (lage 1) or
    // 2 weiche (lage 2) of the turnout chain.
    void StartTurnoutPulse(int weiche, int lage);
    void EndTurnoutPulse();
    // Pulses signal coil output ausgang + 1.
    void StartSignalPulse(int ausgang);
    void EndSignalPulse();
    void WriteBlocks();
    void ReadInputs();
    void ClearLeds();
    void WriteLeds();
    void WatchdogHigh();
    void WatchdogLow();

    // ---- in front of the port backend
    // A port backend put in front of the component's own (null: none): every register access
    // goes through it, and it passes them on to Backend().
    void SetPortTap(PortIo* tap) { tap_.store(tap); }
    // Chain sequences put in front of the component's own (null: none).
    void SetChainIo(TChainIo* chains) { chainIo_.store(chains); }
    // The component's own chain sequences, for the chains set in front to pass a sequence on to:
    // the register accesses straight on the component's own port backend (Backend(), past the
    // port tap: the sequence was seen whole).
    TChainIo& OwnChains() { return ownChains_; }
    // The component's own port backend (the one given at its creation, else the program's).
    PortIo& Backend() const { return io_ != nullptr ? *io_ : GetPortIo(); }
    // One image: its name, its first byte, the index of that byte and how many there are.
    struct ImageSpan {
        const char* name;
        ImageByte* bytes;
        int low;
        int count;
    };
    static constexpr int kImages = 14;
    std::array<ImageSpan, kImages> Images();
    // The component's state as bytes (chain lengths, the interface port, simulation, the pulse
    // in progress, every image, the LED chains as last written) and back; LoadState raises
    // ByteCodecError for bytes that are not such a state, before anything changes.
    std::string SaveState();
    void LoadState(std::string_view bytes);

    // ---- decoders: ReadInputs, then the images from EinDat
    bool ScanShortCircuits();
    void ScanOccupancy(std::int32_t& block, std::int32_t& hblock, std::int32_t& melder,
                       std::int32_t& kz);
    void ScanButtons(std::int32_t& taster, std::int32_t& htaster, std::int32_t& taster1,
                     std::int32_t& taster2);

private:
    enum class Pulse : std::uint8_t { None, Turnout, Signal };
    PortIo& Io() const;
    class OwnChainIo final : public TChainIo {
    public:
        // pastTap: the accesses on Backend(), else through the port tap (Io()).
        OwnChainIo(TvarexHard& hard, bool pastTap) : hard_(hard), pastTap_(pastTap) {}
        void Write(Chain chain, std::uint8_t port_a, const std::uint8_t* bytes, int n) override;
        void Read(std::uint8_t port_a, std::uint8_t* bytes, int n, int& got) override;

    private:
        PortIo& Io() const { return pastTap_ ? hard_.Backend() : hard_.Io(); }
        TvarexHard& hard_;
        bool pastTap_;
    };
    // Where the chain sequences go: the chains set in front, else the component's own through
    // the port tap.
    TChainIo& Chains() {
        TChainIo* chains = chainIo_.load(std::memory_order_relaxed);
        return chains != nullptr ? *chains : tappedChains_;
    }
    void SetCause(SimulationCause cause, const PortRefusal& refusal);
    std::uint8_t PortInLocked(std::uint16_t reg);
    void PortOutLocked(std::uint16_t reg, std::uint8_t value);
    // One register transfer through io (resolved once for a whole sequence).
    std::uint8_t PortInTo(PortIo& io, std::uint16_t reg);
    void PortOutTo(PortIo& io, std::uint16_t reg, std::uint8_t value);
    void ReadInputsLocked();
    void EndTurnoutPulseLocked();
    void EndSignalPulseLocked();
    void EndRunningPulseLocked();
    // The LEDs of one chain as written: 0 dark, 1 lit (entries 1 .. count).
    using LedBits = std::array<std::uint8_t, 801>;
    static void ReadLedBits(const CheckedArray<ImageByte, 1, 800>& image, int count, LedBits& bits);
    void WriteLedChain(const LedBits& bits, int count, int chain);
    // The register accesses of one LED chain (bits: first to last).
    void WriteLedChainTo(PortIo& io, std::uint8_t port_a, const std::uint8_t* bits, int count,
                         int chain);
    void WriteBlocksTo(PortIo& io, const std::uint8_t* values, int blocks);
    // What the chains hold as last written (LedNurAenderung), and when; forgotten (valid false)
    // whenever the chains may hold something else: cleared, reset, a new start of the interface,
    // a write that failed.
    struct LedMemory {
        bool valid = false;
        int count = 0;
        LedBits bits{};
        std::int64_t writtenMs = 0;
    };
    void ForgetLedsLocked();

    PortIo* io_;
    std::atomic<PortIo*> tap_{nullptr};
    std::atomic<TChainIo*> chainIo_{nullptr};
    OwnChainIo ownChains_{*this, true};
    OwnChainIo tappedChains_{*this, false};
    std::mutex mutex_; // one register transfer or chain sequence at a time
    std::atomic<std::uint8_t> portSimulation_{1};
    std::atomic<SimulationCause> cause_{SimulationCause::None};
    mutable std::mutex refusalMutex_; // guards refusal_
    PortRefusal refusal_;
    std::atomic<int> pulsPos_{0};
    std::atomic<std::uint8_t> portAWert_{0};
    std::atomic<Pulse> pulse_{Pulse::None}; // which coil chain holds the pulse bit
    std::array<LedMemory, 3> leds_{};       // under mutex_
    std::int64_t lastLedWriteMs_ = -1;      // the last WriteLeds (-1: none yet), under mutex_
};

// The one component of the program (the main window's `varex`), unless one was installed.
TvarexHard& Varex();
// Installs a component (nullptr: back to the program's own). The caller keeps it alive.
void SetVarex(TvarexHard* hard);
// Whether the program's component runs without ports.
inline std::uint8_t PortSimulation() {
    return Varex().PortSimulation();
}
// SetLed on the program's component.
void SetLed(int nummer, std::uint8_t wert);
// Whether SetLed takes the number without a range error: a number below 1 or beyond the third
// chain (which SetLed ignores) or an LED 1..800 of a chain; not the LED parts 0 and 801..999.
bool IsValidLed(int nummer);

} // namespace varex
