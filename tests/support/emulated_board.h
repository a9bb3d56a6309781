#pragma once
// An emulated Varex interface board for tests: the two 8255 chips (eight registers 0x300 ..
// 0x307), reached either as an ISA card or through the parallel-port adapter's address and
// strobe protocol, and behind them the shift-register chains of the layout:
// - output chains that shift on the write that sets their clock bit (the data bit of that same
//   write goes into stage 1) and, where they have one, copy their stages to the outputs on the
//   write that sets the latch bit: block chain, LED chains 1 to 3, and a further chain on 0x306;
// - the turnout and signal coil chains, whose stages drive the coils directly while the coil
//   power bit is set; the board records every coil that gets power and whether two coils ever
//   had power at the same time;
// - the input chains, loaded in parallel and shifted in, one bit per chain on 0x302;
// - the watchdog bit.
// Stage 1 of a chain is the one next to the interface.
//
// A port access can be given the time it takes on a real port (SetAccessCost): about 1 us on
// the ISA bus and on the parallel port, so that a transfer through the adapter (five or six
// accesses) costs five or six times a direct one. Coil power and watchdog rises are stamped
// with the program's clock (GetClock()).
#include "data/config.h"
#include "data/varexhard.h"
#include "platform/portio.h"
#include "support/access_cost.h"
#include "support/manual_clock.h"
#include "support/recording_port.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace varex::test {

// Bits of the input register 0x302, one per input chain.
enum class InputChain : std::uint8_t {
    BlockCards = 0x01,
    Buttons1 = 0x02,
    AuxCards = 0x08,
    Detectors = 0x10,
    Buttons2 = 0x20,
};

// Physical length (stages or positions) of each chain of the board.
struct BoardShape {
    int turnoutStages = 512;
    int signalStages = 512;
    int blockStages = 1600;
    int ledStages = 800;
    int extraStages = 800;
    int inputPositions = 1024;
};

// A board whose chains are as long as the interface's card counts make the component's.
BoardShape ShapeFor(const ChannelCounts& counts);

struct CoilEvent {
    enum Chain : std::uint8_t { Turnout, Signal };
    Chain chain;
    int output; // 1-based coil output (= stage) of the chain
    bool operator==(const CoilEvent&) const = default;
};
std::ostream& operator<<(std::ostream& os, const CoilEvent& e);

class EmulatedBoard : public PortIo {
public:
    explicit EmulatedBoard(BoardShape shape = {});

    // How the PC reaches the registers: directly at 0x300 .. 0x307 (the default) or through
    // the parallel port at base (data), base + 1 (status), base + 2 (control).
    void UseIsa();
    void UseAdapter(std::uint16_t base = 0x278);
    // The parallel port's mode: bidirectional (PS/2, EPP, ECP: the default), or the plain
    // output mode (SPP), in which the port ignores the direction bit and every read of its
    // data register gives back what the PC wrote there last.
    void SetBidirectional(bool on);

    bool EnablePorts(std::uint16_t first, std::uint16_t last) override;
    std::uint8_t In(std::uint16_t port) override;
    void Out(std::uint16_t port, std::uint8_t value) override;

    // ---- registers (reg 0 .. 7 = 0x300 .. 0x307)
    struct RegisterAccess {
        bool write;
        std::uint16_t reg; // 0x300 .. 0x307
        std::uint8_t value;
        bool operator==(const RegisterAccess&) const = default;
    };
    // Every register transfer, by either path, in order.
    std::vector<RegisterAccess> RegisterLog() const;
    void ClearLog();
    // The mode word last written to chip 1 or 2 (0: not programmed since power-up).
    std::uint8_t ModeWord(int chip) const;
    // Output latch of a register (0x300 .. 0x307).
    std::uint8_t Latch(std::uint16_t reg) const;
    // Accesses the board could not make sense of: ports it does not decode, a strobe or a read
    // through the adapter while no register is selected (no address byte before it, or one that
    // selects none), writes to input ports.
    std::vector<std::string> Faults() const;
    // Control register of the parallel port as last written.
    std::uint8_t AdapterControl() const;
    // The whole state of the board as text: mode words, latches, every register transfer, the
    // stages and outputs of every chain, the coils' history, the watchdog, the input chains'
    // loads and shifts, the parallel port's lines and the adapter's selected register, and the
    // faults. Two boards that went through the same transfers give the same text, whatever
    // way the PC reached them (not counted: the port accesses and their time).
    std::string Snapshot() const;

    // ---- the time of a port access (none until set)
    // Each access of the PC side (In, Out; through the adapter each of its accesses, counted
    // as it is made) takes `cost`. With a manual clock that clock is advanced by the accesses'
    // time as it adds up to whole milliseconds, so that tests stay deterministic and fast;
    // without one, each access waits for its cost on the real clock (benchmarks). A cost of
    // 0 switches it off.
    void SetAccessCost(std::chrono::nanoseconds cost = std::chrono::microseconds(1),
                       ManualClock* clock = nullptr);
    // The accesses of the PC side so far (with or without a cost), and the time they took.
    std::int64_t PortAccesses() const;
    std::chrono::nanoseconds PortTime() const;
    // ---- outputs
    bool TurnoutStage(int stage) const;
    bool SignalStage(int stage) const;
    bool BlockStage(int stage) const;
    // Latched output byte of block b: bit j at stage 8 (b - 1) + j + 1.
    std::uint8_t BlockOutput(int block) const;
    // Latched output of LED k of chain 1..3 (stage k).
    bool Led(int chain, int k) const;
    bool LedStage(int chain, int k) const;
    int LedsOn(int chain) const;
    int ExtraLatches() const;
    bool CoilPower() const;
    // Coils that have power now.
    std::vector<CoilEvent> PoweredCoils() const;
    // Each coil at the moment it got power, in order.
    std::vector<CoilEvent> CoilHistory() const;
    // Whether two coils ever had power at the same time.
    bool TwoCoilsEverPowered() const;
    bool Watchdog() const;
    int WatchdogRises() const;
    // Each coil's power as the program's clock saw it (ms of the day): when it got power and
    // when it lost it (-1 while it has it), in the order the coils got power.
    struct CoilSpan {
        CoilEvent coil;
        std::int64_t on;
        std::int64_t off;
    };
    std::vector<CoilSpan> CoilSpans() const;
    // The program's clock (ms of the day) at each rise of the watchdog bit.
    std::vector<std::int64_t> WatchdogRiseTimes() const;

    // ---- inputs (position 1 is the first read after the load)
    void SetInput(InputChain chain, int position, bool on = true);
    // The whole byte of one position, unused bits included.
    void SetRawInput(int position, std::uint8_t bits);
    void ClearInputs();
    // Block-card chain: card c (from 0) of blocks 2c+1, 2c+2.
    void SetBlockOccupied(int block, bool on = true);
    void SetBlockShort(int block, bool on = true);
    void SetBlockCardButton(int button, bool on = true); // 1 .. 4 per card
    // Auxiliary-block-card chain: card c of auxiliary blocks 4c+1 .. 4c+4.
    void SetAuxOccupied(int auxBlock, bool on = true);
    void SetAuxButton(int button, bool on = true); // 257 + 4c ..
    void SetDetector(int detector, bool on = true);
    // Button chains: 1001 .. for chain 1, 2001 .. for chain 2.
    void SetChainButton(int number, bool on = true);
    // Load pulses and shift clocks seen on the input chains.
    int InputLoads() const;
    int InputShifts() const;

private:
    struct Chain {
        std::vector<std::uint8_t> stages;
        std::vector<std::uint8_t> outputs;
        int ones = 0;
        void Shift(bool data);
        void LatchOut() { outputs = stages; }
        void Clear();
        bool At(int stage) const;
    };

    void WriteRegisterLocked(int reg, std::uint8_t value);
    std::uint8_t ReadRegisterLocked(int reg);
    void PortWrite(int reg, std::uint8_t old, std::uint8_t value);
    void CheckCoils();
    bool IsOutput(int reg) const;
    void Fault(const std::string& text);
    void SetInputLocked(int position, std::uint8_t bit, bool on);
    // One access of the PC side: counted, and its cost paid.
    void PayLocked();

    mutable std::mutex mutex_;
    BoardShape shape_;
    bool adapter_ = false;
    bool bidirectional_ = true;
    std::uint16_t base_ = 0x278;
    std::uint8_t dataLatch_ = 0;
    std::uint8_t control_ = 0;
    int address_ = -1; // register 0..7 selected through the adapter

    std::uint8_t mode_[2] = {0, 0};
    std::uint8_t latch_[8] = {};
    std::vector<RegisterAccess> log_;
    std::vector<std::string> faults_;

    Chain turnout_, signal_, block_, led_[3], extra_;
    std::vector<std::uint8_t> inputs_, loaded_;
    int inputPos_ = 1;
    int loads_ = 0, shifts_ = 0;
    std::vector<CoilEvent> powered_, history_;
    bool twoCoils_ = false;
    int watchdogRises_ = 0;
    int extraLatches_ = 0;
    std::vector<CoilSpan> spans_;
    std::vector<std::int64_t> watchdogTimes_;
    std::int64_t accesses_ = 0;
    AccessCost cost_;
};

// A hardware component on a recording port in front of an emulated board, installed as the
// program's component (Varex()) and port backend (GetPortIo()) for its life, so that code under
// test never reaches the machine's real ports. The board's coil chains are as long as the
// component's largest chains; set the component's lengths to match where coils are checked.
class EmulatedHardware {
public:
    explicit EmulatedHardware(BoardShape shape = {});
    ~EmulatedHardware();
    EmulatedHardware(const EmulatedHardware&) = delete;
    EmulatedHardware& operator=(const EmulatedHardware&) = delete;

    // Reach the board through the parallel-port adapter at base.
    void UseAdapter(std::uint16_t base = 0x278);

    EmulatedBoard board;
    RecordingPort port;
    TvarexHard hard;
};

} // namespace varex::test
