// Golden port sequences of the hardware component against the recording backend.
#include "test_hard_fixture.h"

#include <functional>

namespace varex::test {
namespace {

using A = PortAccess;

// Builds the writes of the given values to one port, in order. The expected sequences are joined
// from such pieces with + and Repeat, so they read in the order the wires see them.
std::vector<A> W(std::uint16_t port, std::initializer_list<std::uint8_t> values) {
    return Writes(port, values);
}

// Gives each HardGolden test a component that has left simulation, with an empty recording.
// Without the successful InitHardware in SetUp the chain methods would touch no port, and without
// the Clear the two mode words would head the sequences compared.
class HardGolden : public ::testing::Test {
protected:
    HardGolden() : prompter(notices) {}
    void SetUp() override {
        hard.InitHardware();
        ASSERT_EQ(hard.PortSimulation(), 0);
        port.Clear();
    }
    // The order of the members matters: hard takes the address of port, and prompter takes a
    // reference to notices, so port and notices are built first and destroyed last.
    RecordingPort port;
    TvarexHard hard{&port};
    NoticePrompter notices;
    ScopedPrompter prompter;
};

// ---- port access ---------------------------------------------------------------------------

TEST(AdapterAddress, EightRegistersAndTheirAliases) {
    // The low three bits of the register number choose the address, and bit 3 of the result is the
    // inverse of bit 2. So 0x300 gives 0xF8 and 0x304 gives 0xF4. Higher bits do not count: 0x308
    // equals 0x300, and 0x30E equals 0x306.
    const std::vector<std::pair<std::uint16_t, std::uint8_t>> table = {
        {0x300, 0xF8}, {0x301, 0xF9}, {0x302, 0xFA}, {0x303, 0xFB}, {0x304, 0xF4},
        {0x305, 0xF5}, {0x306, 0xF6}, {0x307, 0xF7}, {0x308, 0xF8}, {0x30E, 0xF6}};
    for (auto [reg, addr] : table) {
        EXPECT_EQ(AdapterAddress(reg), addr) << std::hex << reg;
    }
}

// One register write through the adapter costs six port writes: the register's address on the data
// port, a control pulse 0x08 and 0x00, then the value on the data port and a control pulse 0x01
// and 0x00. The control port lies two above the data port, here 0x27A above the base 0x278 of a
// new component.
TEST_F(HardGolden, AdapterWriteTransfer) {
    hard.LptModus = 1;
    hard.PortOut(0x306, 0x5A);
    EXPECT_EQ(port.Accesses(), (std::vector<A>{A::Write(0x278, 0xF6), A::Write(0x27A, 0x08),
                                               A::Write(0x27A, 0x00), A::Write(0x278, 0x5A),
                                               A::Write(0x27A, 0x01), A::Write(0x27A, 0x00)}));
}

// A read sends the address as a write does, but sets the control port to 0x2A before reading the
// data port and back to 0x00 afterwards. The expected ports also show that SetLptBasis moves the
// control port along with the base, to 0x37A.
TEST_F(HardGolden, AdapterReadTransfer) {
    hard.LptModus = 1;
    hard.SetLptBasis(0x378);
    port.QueueIn(0x13);
    EXPECT_EQ(hard.PortIn(0x302), 0x13);
    EXPECT_EQ(port.Accesses(),
              (std::vector<A>{A::Write(0x378, 0xFA), A::Write(0x37A, 0x08), A::Write(0x37A, 0x2A),
                              A::Read(0x378, 0x13), A::Write(0x37A, 0x00)}));
}

// With LptModus 0, as after creation, a register access is a single access to the port of the same
// number.
TEST_F(HardGolden, IsaTransfersGoStraightToTheRegister) {
    port.QueueIn(0x21);
    EXPECT_EQ(hard.PortIn(0x302), 0x21);
    hard.PortOut(0x301, 0x10);
    EXPECT_EQ(port.Accesses(), (std::vector<A>{A::Read(0x302, 0x21), A::Write(0x301, 0x10)}));
}

// Each port asked for alone; the parallel port's registers only while the adapter is chosen (the
// creation, with the ISA card chosen, asks for none of them).
TEST(HardPorts, OpenPortsGrantsEachPortAlone) {
    // The expected list has two rounds because the constructor asks for the card's ports once and
    // OpenPorts asks again. A round is 32 + 4 = 36 ports. The three parallel ports follow once,
    // since LptModus is 1 only by the second round, which makes 75 grants.
    RecordingPort port;
    TvarexHard hard(&port);
    hard.LptModus = 1;
    hard.SetLptBasis(0x3BC);
    hard.OpenPorts();
    std::vector<std::pair<std::uint16_t, std::uint16_t>> expected;
    for (int round = 0; round < 2; ++round) {
        for (unsigned p = 0x300; p <= 0x31F; ++p) {
            expected.emplace_back(p, p);
        }
        for (unsigned p = 0x330; p <= 0x333; ++p) {
            expected.emplace_back(p, p);
        }
    }
    for (unsigned p = 0x3BC; p <= 0x3BE; ++p) {
        expected.emplace_back(p, p);
    }
    EXPECT_EQ(port.Grants(), expected);
    // Asking for a grant is not an access: the recording stays empty.
    EXPECT_EQ(port.Count(), 0u);
    EXPECT_EQ(hard.LptStatusPort, 0x3BD);
    EXPECT_EQ(hard.LptSteuerPort, 0x3BE);
}

// A new component is in simulation until an InitHardware succeeds, and uses the ISA card at first.
// The button and LED chains start with length 0, so a test that wants LEDs written has to set
// their lengths first.
TEST(HardPorts, CreationState) {
    RecordingPort port;
    TvarexHard hard(&port);
    EXPECT_EQ(hard.PortSimulation(), 1);
    EXPECT_EQ(hard.LptModus, 0);
    EXPECT_EQ(hard.LptDatenPort, 0x278);
    EXPECT_EQ(hard.PortAWert(), 0);
    const std::vector<int> lengths = {hard.BlockAnzahl,   hard.HBlockAnzahl,  hard.MelderAnzahl,
                                      hard.WeichenAnzahl, hard.SignalAnzahl,  hard.EinDatenBytes,
                                      hard.Taster1Anzahl, hard.Taster2Anzahl, hard.Led1Anzahl,
                                      hard.Led2Anzahl,    hard.Led3Anzahl};
    EXPECT_EQ(lengths, (std::vector<int>{5, 10, 10, 10, 10, 10, 0, 0, 0, 0, 0}));
}

TEST(HardInit, IsaAndAdapterModeWords) {
    NoticePrompter notices;
    ScopedPrompter scoped(notices);
    {
        RecordingPort port;
        TvarexHard hard(&port);
        hard.InitHardware();
        EXPECT_EQ(port.Accesses(), W(0x303, {0x89}) + W(0x307, {0x82}));
        EXPECT_EQ(hard.PortSimulation(), 0);
    }
    {
        RecordingPort port;
        TvarexHard hard(&port);
        hard.LptModus = 1;
        hard.InitHardware();
        const auto acc = port.Accesses();
        // Two mode words at six port writes each make 12 accesses. Entries 0 and 6 carry the
        // addresses of registers 0x303 and 0x307 (0xFB and 0xF7), entries 3 and 9 the same mode
        // words as on the ISA card.
        ASSERT_EQ(acc.size(), 12u);
        EXPECT_EQ(acc[0], A::Write(0x278, 0xFB));
        EXPECT_EQ(acc[3], A::Write(0x278, 0x89));
        EXPECT_EQ(acc[6], A::Write(0x278, 0xF7));
        EXPECT_EQ(acc[9], A::Write(0x278, 0x82));
        EXPECT_EQ(hard.PortSimulation(), 0);
    }
    EXPECT_TRUE(notices.notices.empty());
}

// ---- simulation ----------------------------------------------------------------------------

TEST(HardSimulation, FailedGrantGivesSimulationOnceAndNoPortIsTouched) {
    NoticePrompter notices;
    ScopedPrompter scoped(notices);
    RecordingPort port;
    port.SetRefuse(true);
    TvarexHard hard(&port);
    hard.InitHardware();
    EXPECT_EQ(hard.PortSimulation(), 1);
    // The message's first line as it always was; the second tells the cause
    // (test_simulation_cause.cpp).
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].substr(0, notices.notices[0].find('\n')),
              "Kein Porttreiber installiert, Programm läuft als Simulation!");
    const std::size_t refusedByInit = port.Refused();
    EXPECT_EQ(refusedByInit, 1u); // the first mode word fails, the second is not tried

    // The lengths and images are filled so that the calls below would have something to send. An
    // empty recording then shows that simulation holds the accesses back, and not that there was
    // nothing to do.
    hard.Led1Anzahl = 5;
    hard.Led1Dat[2] = 1;
    hard.EinDat[3] = 0x11;
    hard.ResetChains();
    hard.StartTurnoutPulse(3, 2);
    hard.EndTurnoutPulse();
    const int pos = hard.PulsPos();
    hard.StartSignalPulse(7);
    hard.EndSignalPulse();
    hard.WriteBlocks();
    hard.ReadInputs();
    hard.ClearLeds();
    hard.WriteLeds();
    hard.WatchdogHigh();
    hard.WatchdogLow();
    std::int32_t a = -1, b = -1, c = -1, d = -1;
    hard.ScanOccupancy(a, b, c, d);
    hard.ScanButtons(a, b, c, d);
    hard.ScanShortCircuits();
    EXPECT_EQ(port.Count(), 0u);
    // The refused count has not grown either, so in simulation the methods do not even try a port.
    EXPECT_EQ(port.Refused(), refusedByInit);
    EXPECT_EQ(notices.notices.size(), 1u);

    // The turnout pulse is recorded, the signal pulse changes nothing.
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(hard.WeichenLage[3], 2);
    // Turnout 3 in position 2 is stage 2 x (3 - 1) + (2 - 1) = 5. On the hardware
    // StartSignalPulse(7) would have moved PulsPos to 7.
    EXPECT_EQ(hard.PulsPos(), 5);
    EXPECT_EQ(hard.PortAWert(), 0);
    // The decoders work on EinDat as it stands: position 3 bit 0 is block 2 occupied.
    EXPECT_EQ(hard.EinDat[3], 0x11);
    EXPECT_EQ(hard.BlockMel[2], 1);
    EXPECT_EQ(hard.MelderBelegt[3], 1);
}

TEST(HardSimulation, ALaterSuccessfulInitLeavesSimulation) {
    NoticePrompter notices;
    ScopedPrompter scoped(notices);
    RecordingPort port;
    port.SetRefuse(true);
    TvarexHard hard(&port);
    hard.InitHardware();
    ASSERT_EQ(hard.PortSimulation(), 1);
    port.SetRefuse(false);
    hard.InitHardware();
    EXPECT_EQ(hard.PortSimulation(), 0);
    hard.WatchdogHigh();
    // The write refused during the first InitHardware is not among the accesses, so the list
    // begins with the mode words of the second. The notice count below stays at one, because a
    // successful start reports nothing.
    EXPECT_EQ(port.Accesses(), W(0x303, {0x89}) + W(0x307, {0x82}) + W(0x306, {0x01}));
    EXPECT_EQ(notices.notices.size(), 1u);
}

// The simulation check sits in the chain methods and not in PortOut, which writes whatever the
// state is. Code that calls it directly has to ask PortSimulation itself.
TEST(HardSimulation, PortInAndOutStillAccessDirectly) {
    NoticePrompter notices;
    ScopedPrompter scoped(notices);
    RecordingPort port;
    TvarexHard hard(&port);
    ASSERT_EQ(hard.PortSimulation(), 1);
    hard.PortOut(0x300, 0x04);
    EXPECT_EQ(port.Accesses(), W(0x300, {0x04}));
}

// ---- chain sequences -----------------------------------------------------------------------

TEST_F(HardGolden, ResetChains) {
    // One round clocks zeros into the chains together: the value 0xA2 joins the clock bits 0x80,
    // 0x20 and 0x02 that the LED and turnout tests show singly, and 0x0C joins the block clock
    // 0x08 with the signal clock 0x04. The data bits stay 0. The closing latch value 0x70 likewise
    // joins 0x10, 0x20 and 0x40.
    const auto round =
        W(0x300, {0x00, 0xA2, 0x00}) + W(0x301, {0x0C, 0x00, 0x00}) + W(0x306, {0x00, 0x24, 0x00});
    const auto latch = W(0x301, {0x70, 0x00}) + W(0x306, {0x48, 0x00});
    const auto modes = W(0x303, {0x89}) + W(0x307, {0x82});
    // Up to 100 blocks every chain is at most 800 stages long.
    hard.BlockAnzahl = 100;
    hard.ResetChains();
    EXPECT_EQ(port.Accesses(), modes + Repeat(800, round) + latch);
    // Nine writes a round: 2 mode writes + 800 x 9 + 4 latch writes = 7206.
    EXPECT_EQ(port.Count(), 7206u);
    // The largest configuration: 128 blocks make a block chain of 1024 stages, whose far end
    // gets further block clocks.
    port.Clear();
    SetMaximumCounts(hard);
    hard.ResetChains();
    EXPECT_EQ(port.Accesses(),
              modes + Repeat(800, round) + Repeat(224, W(0x301, {0x08, 0x00})) + latch);
    // The 1024 - 800 = 224 further block clocks take two writes each: 7206 + 448 = 7654.
    EXPECT_EQ(port.Count(), 7654u);
    // The images stay, and so does PortAWert.
    EXPECT_EQ(hard.PortAWert(), 0);
}

// The chain has two stages a turnout, and the target stage is 2 x (turnout - 1) + (position - 1).
// The start enters one bit, clocks it on PulsPos times and only then sets the coil power 0x04. The
// end takes the power away first and then pushes the bit out; clocking under power would carry the
// pulse through the coils behind. Turnout 3 in position 1 gives stage 4 and 2 x 10 - 4 + 1 = 17
// end clocks.
TEST_F(HardGolden, TurnoutPulseStartAndEnd) {
    struct Case {
        int weiche, lage, pulsPos, endClocks;
    };
    // Ten turnouts: the end pushes the bit 2 x 10 - PulsPos + 1 stages on.
    for (const Case c : {Case{3, 1, 4, 17}, Case{3, 2, 5, 16}, Case{1, 1, 0, 21}}) {
        port.Clear();
        hard.StartTurnoutPulse(c.weiche, c.lage);
        EXPECT_EQ(hard.PulsPos(), c.pulsPos);
        EXPECT_EQ(hard.PortAWert(), 4);
        EXPECT_EQ(hard.WeichenLage[c.weiche], c.lage);
        EXPECT_EQ(port.Accesses(), W(0x300, {0x01, 0x03, 0x00}) +
                                       Repeat(c.pulsPos, W(0x300, {0x02, 0x00})) +
                                       W(0x300, {0x04}));
        port.Clear();
        hard.EndTurnoutPulse();
        EXPECT_EQ(hard.PortAWert(), 0);
        EXPECT_EQ(port.Accesses(), W(0x300, {0x00}) + Repeat(c.endClocks, W(0x300, {0x02, 0x00})));
    }
}

// The configured length does not limit the start, so a turnout beyond it is still pulsed. At the
// end 2 x 2 - 7 + 1 = -2 clocks are left, which has to count as none: the power goes off and
// nothing is shifted.
TEST_F(HardGolden, TurnoutPulseEndWithoutClocksWhenBitIsPastTheChain) {
    hard.WeichenAnzahl = 2;
    hard.StartTurnoutPulse(4, 2); // PulsPos 7, beyond 2 x 2 stages
    port.Clear();
    hard.EndTurnoutPulse();
    EXPECT_EQ(port.Accesses(), W(0x300, {0x00}));
}

// Coils count from 0 and the number is the stage itself, with one stage a coil. The bit travels on
// port 0x301, but the power is the same bit 0x04 of port 0x300 that the turnouts use. The end
// drops the power before it shifts: 10 - 4 + 1 = 7 clocks for the ten coils of a new component.
TEST_F(HardGolden, SignalPulseStartAndEnd) {
    hard.StartSignalPulse(4);
    EXPECT_EQ(hard.PulsPos(), 4);
    EXPECT_EQ(port.Accesses(),
              W(0x301, {0x01, 0x05, 0x00}) + Repeat(4, W(0x301, {0x04, 0x00})) + W(0x300, {0x04}));
    port.Clear();
    hard.EndSignalPulse();
    EXPECT_EQ(port.Accesses(),
              W(0x300, {0x00}) + W(0x301, {0x00}) + Repeat(7, W(0x301, {0x04, 0x00})));
}

// Stage 2 x 255 + 1 = 511 needs more than eight bits; cut to a byte it would be 255 and pulse
// another turnout. The write counts prove the full distance: three for entering the bit, two for
// each of the 511 clocks and one for the power. The end needs 512 - 511 + 1 = 2 clocks.
TEST_F(HardGolden, TurnoutAndCoilNumbersBeyondAByte) {
    SetMaximumCounts(hard);
    hard.StartTurnoutPulse(256, 2);
    EXPECT_EQ(hard.PulsPos(), 511);
    EXPECT_EQ(port.Count(), 3u + 2u * 511u + 1u);
    port.Clear();
    hard.EndTurnoutPulse();
    EXPECT_EQ(port.Count(), 1u + 2u * 2u);
    port.Clear();
    hard.StartSignalPulse(511);
    EXPECT_EQ(port.Count(), 3u + 2u * 511u + 1u);
}

// Turnouts run from 1 to 256, positions are 1 or 2, and coils run from 0 to 511. The arguments are
// checked before anything is written, so after a refusal neither a port nor WeichenLage has
// changed.
TEST_F(HardGolden, PulseArgumentsOutsideTheirRangeAreRefused) {
    SetMaximumCounts(hard);
    EXPECT_THROW(hard.StartTurnoutPulse(0, 1), RangeError);
    EXPECT_THROW(hard.StartTurnoutPulse(257, 1), RangeError);
    EXPECT_THROW(hard.StartTurnoutPulse(5, 0), RangeError);
    EXPECT_THROW(hard.StartTurnoutPulse(5, 3), RangeError);
    // A signal record without a coil (0) passes -1: it must not pulse coil 1.
    EXPECT_THROW(hard.StartSignalPulse(-1), RangeError);
    EXPECT_THROW(hard.StartSignalPulse(512), RangeError);
    EXPECT_EQ(port.Count(), 0u);
    EXPECT_EQ(hard.WeichenLage[5], 0);
}

TEST_F(HardGolden, WriteBlocks) {
    hard.BlockAnzahl = 2;
    hard.BlockDat[1] = 0xA5;
    hard.BlockDat[2] = 0x02;
    hard.WriteBlocks();
    // A bit takes three writes: the data 0x80 alone, the data with the clock 0x08, then both low.
    // A zero goes through the same three steps with the data bit left out.
    const auto one = W(0x301, {0x80, 0x88, 0x00});
    const auto zero = W(0x301, {0x00, 0x08, 0x00});
    // Block 2 first (bits 7..0 of 0x02), then block 1 (0xA5), then the latch.
    const auto expected = zero + zero + zero + zero + zero + zero + one + zero + //
                          one + zero + one + zero + zero + one + zero + one +    //
                          W(0x301, {0x10, 0x00});
    EXPECT_EQ(port.Accesses(), expected);
}

// A length of 0 shifts nothing, but the latch pulses still come. The LED lengths are 0 from
// creation, so WriteLeds leaves just its three latches, in the order of the chains.
TEST_F(HardGolden, ChainsOfLengthZeroAreStillLatched) {
    hard.BlockAnzahl = 0;
    hard.WriteBlocks();
    EXPECT_EQ(port.Accesses(), W(0x301, {0x10, 0x00}));
    port.Clear();
    hard.WriteLeds();
    EXPECT_EQ(port.Accesses(),
              W(0x301, {0x20, 0x00}) + W(0x301, {0x40, 0x00}) + W(0x306, {0x40, 0x00}));
}

// The thousands of an LED number choose the chain: 1002 is LED 2 of chain 2, and 2001 is LED 1 of
// chain 3. A chain is sent from its highest LED down, because the first bit in travels farthest. A
// lit LED takes three writes (data, data with clock, low), a dark one just the clock and low.
TEST_F(HardGolden, WriteLedsOnAllThreeChains) {
    hard.Led1Anzahl = 3;
    hard.Led2Anzahl = 2;
    hard.Led3Anzahl = 2;
    hard.SetLed(1, 1);
    hard.SetLed(2, 1);
    hard.SetLed(1002, 1);
    hard.SetLed(2001, 1);
    hard.WriteLeds();
    const auto expected =
        // chain 1, LED 3 off, 2 on, 1 on, latch
        W(0x300, {0x80, 0x00}) + W(0x300, {0x40, 0xC0, 0x00}) + W(0x300, {0x40, 0xC0, 0x00}) +
        W(0x301, {0x20, 0x00}) +
        // chain 2, LED 2 on, 1 off, latch
        W(0x300, {0x10, 0x30, 0x00}) + W(0x300, {0x20, 0x00}) + W(0x301, {0x40, 0x00}) +
        // chain 3, LED 2 off, 1 on, latch
        W(0x306, {0x20, 0x00}) + W(0x306, {0x10, 0x30, 0x00}) + W(0x306, {0x40, 0x00});
    EXPECT_EQ(port.Accesses(), expected);
}

// Port 0x300 carries the coil power as well as two LED chains, so a refresh has to add PortAWert
// to each value it writes there: 0x40 becomes 0x44, and the low state is 0x04 instead of 0x00.
// Without that the coil would lose its power in the middle of the pulse.
TEST_F(HardGolden, LedRefreshDuringACoilPulseKeepsTheCoilPower) {
    hard.Led1Anzahl = 1;
    hard.Led2Anzahl = 1;
    hard.SetLed(1, 1);
    hard.StartTurnoutPulse(2, 1);
    port.Clear();
    hard.WriteLeds();
    EXPECT_EQ(port.Accesses(), W(0x300, {0x44, 0xC4, 0x04}) + W(0x301, {0x20, 0x00}) +
                                   W(0x300, {0x24, 0x04}) + W(0x301, {0x40, 0x00}) +
                                   W(0x306, {0x40, 0x00}));
    port.Clear();
    hard.ClearLeds();
    // ClearLeds uses the same port, over 1600 clocks on its first two chains, and must hold the
    // power bit in every write to it.
    for (const A& a : port.Accesses()) {
        if (a.port == 0x300) {
            ASSERT_EQ(a.value & 0x04, 0x04) << a;
        }
    }
}

// The clearing runs over 800 stages a chain whatever the configured lengths are; here they are 0.
// It darkens the LEDs without touching the images, so a later WriteLeds can bring the old picture
// back.
TEST_F(HardGolden, ClearLeds) {
    hard.Led1Dat[4] = 1;
    hard.ClearLeds();
    const auto expected =
        W(0x300, {0x00}) + Repeat(800, W(0x300, {0x80, 0x00})) + W(0x301, {0x20, 0x00}) +
        W(0x300, {0x00}) + Repeat(800, W(0x300, {0x20, 0x00})) + W(0x301, {0x40, 0x00}) +
        W(0x306, {0x00}) + Repeat(800, W(0x306, {0x20, 0x00})) + W(0x306, {0x40, 0x00});
    EXPECT_EQ(port.Accesses(), expected);
    EXPECT_EQ(hard.Led1Dat[4], 1); // the images stay
}

// The pulse 0x08 on port 0x300 comes first, then each byte is read before the shift clock 0x02. A
// clock ahead of the first read would lose that byte. The bytes land from EinDat[1] upwards, and
// the last one is followed by a clock too.
TEST_F(HardGolden, ReadInputs) {
    hard.EinDatenBytes = 3;
    port.QueueIn(0x11);
    port.QueueIn(0x00);
    port.QueueIn(0xFF);
    hard.ReadInputs();
    const auto shift = W(0x301, {0x02, 0x00});
    const auto expected = W(0x300, {0x08, 0x00}) + std::vector<A>{A::Read(0x302, 0x11)} + shift +
                          std::vector<A>{A::Read(0x302, 0x00)} + shift +
                          std::vector<A>{A::Read(0x302, 0xFF)} + shift;
    EXPECT_EQ(port.Accesses(), expected);
    EXPECT_EQ(hard.EinDat[1], 0x11);
    EXPECT_EQ(hard.EinDat[2], 0x00);
    EXPECT_EQ(hard.EinDat[3], 0xFF);
}

// With no bytes to read, the pulse on port 0x300 is all that remains. It goes out as 0x0C and 0x04
// instead of 0x08 and 0x00, so the coil power set by StartSignalPulse stays on.
TEST_F(HardGolden, ReadInputsDuringACoilPulseKeepsTheCoilPower) {
    hard.EinDatenBytes = 0;
    hard.StartSignalPulse(0);
    port.Clear();
    hard.ReadInputs();
    EXPECT_EQ(port.Accesses(), W(0x300, {0x0C, 0x04}));
}

TEST_F(HardGolden, Watchdog) {
    hard.WatchdogHigh();
    hard.WatchdogLow();
    EXPECT_EQ(port.Accesses(), W(0x306, {0x01, 0x00}));
}

// ---- lengths above their images --------------------------------------------------------------

TEST_F(HardGolden, LengthsAboveTheirImagesRaiseBeforeAnyAccess) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        std::function<void()> run;
    };
    // Each setup raises one length beyond what its method can take, for most of them by one: 513
    // input bytes, 201 blocks to write, 801 LEDs. The limit depends on the method: WriteBlocks
    // refuses 201 blocks, but ScanShortCircuits already refuses 129.
    const std::vector<Case> cases = {
        {"ReadInputs", [&] { hard.EinDatenBytes = 513; }, [&] { hard.ReadInputs(); }},
        {"WriteBlocks", [&] { hard.BlockAnzahl = 201; }, [&] { hard.WriteBlocks(); }},
        {"WriteLeds", [&] { hard.Led3Anzahl = 801; }, [&] { hard.WriteLeds(); }},
        {"ScanOccupancy blocks past the input image", [&] { hard.BlockAnzahl = 130; },
         [&] {
             std::int32_t a = 0, b = 0, c = 0, d = 0;
             hard.ScanOccupancy(a, b, c, d);
         }},
        {"ScanOccupancy detectors", [&] { hard.MelderAnzahl = 513; },
         [&] {
             std::int32_t a = 0, b = 0, c = 0, d = 0;
             hard.ScanOccupancy(a, b, c, d);
         }},
        {"ScanShortCircuits", [&] { hard.BlockAnzahl = 129; }, [&] { hard.ScanShortCircuits(); }},
        {"ScanButtons chain 1", [&] { hard.Taster1Anzahl = 513; },
         [&] {
             std::int32_t a = 0, b = 0, c = 0, d = 0;
             hard.ScanButtons(a, b, c, d);
         }},
        {"ScanButtons auxiliary cards", [&] { hard.HBlockAnzahl = 257; },
         [&] {
             std::int32_t a = 0, b = 0, c = 0, d = 0;
             hard.ScanButtons(a, b, c, d);
         }},
        {"ClearImages", [&] { hard.WeichenAnzahl = 257; }, [&] { hard.ClearImages(); }},
        {"ClearBlocks", [&] { hard.BlockAnzahl = 201; }, [&] { hard.ClearBlocks(); }},
    };
    for (const Case& c : cases) {
        // Restores the lengths that the case before has raised, so that exactly one of them is too
        // large when the method runs.
        SetMaximumCounts(hard);
        // Marks in the images: ClearBlocks would zero the first, a scan would decode over the
        // second and ReadInputs would overwrite the third if they began their work before
        // checking.
        hard.BlockDat[7] = 0x5A;
        hard.BlockMel[3] = 1;
        hard.EinDat[1] = 0x3B;
        c.setup();
        port.Clear();
        EXPECT_THROW(c.run(), RangeError) << c.what;
        EXPECT_EQ(port.Count(), 0u) << c.what;
        EXPECT_EQ(hard.BlockDat[7], 0x5A) << c.what;
        EXPECT_EQ(hard.BlockMel[3], 1) << c.what;
        EXPECT_EQ(hard.EinDat[1], 0x3B) << c.what;
    }
}

// ---- images ---------------------------------------------------------------------------------

TEST(HardImages, SetBlockDriveSectionAndLed) {
    RecordingPort port;
    TvarexHard hard(&port);
    // One call on the images, with the byte of BlockDat it concerns and one flag entry beside it.
    // In the error cases both must be unchanged, and the flag looked at may be one that the array
    // has room for, such as BlockEin[201], although the number is refused.
    struct Case {
        const char* what;
        std::uint8_t before;        // BlockDat of the block concerned
        std::function<void()> call; // on block / auxiliary block / LED
        int blockDatIndex;
        int expectBlockDat;         // -1: range error, nothing written
        std::function<int()> other; // a further entry to check
        int expectOther;
    };
    // A byte of BlockDat holds the step in bits 4 to 7, drive on in bit 3, the direction in bit 2
    // (set for 1 and 2) and two sections in bits 1 and 0. Drive on with direction 1 and step 9
    // over 0x03 gives 0x90 + 0x08 + 0x04 + 0x03 = 0x9F: the drive keeps the section bits. Section
    // n belongs to block (n + 1) / 2, odd ones in bit 0 and even ones in bit 1, so section 4 sets
    // 0x02 in block 2.
    const std::vector<Case> cases = {
        {"drive on", 0x03, [&] { hard.SetBlockDrive(5, true, 1, 9); }, 5, 0x9F,
         [&] { return int(hard.BlockEin[5]); }, 1},
        {"drive off", 0x03, [&] { hard.SetBlockDrive(5, false, 0, 0); }, 5, 0x03,
         [&] { return int(hard.BlockEin[5]); }, 0},
        {"drive off keeps speed bits cleared", 0xFF, [&] { hard.SetBlockDrive(6, false, 1, 0); }, 6,
         0x07, [&] { return int(hard.BlockEin[6]); }, 0},
        {"step 15 backward", 0x00, [&] { hard.SetBlockDrive(200, true, 2, 15); }, 200, 0xFC,
         [&] { return int(hard.BlockEin[200]); }, 1},
        {"block 0", 0x00, [&] { hard.SetBlockDrive(0, true, 0, 1); }, 1, -1,
         [&] { return int(hard.BlockEin[1]); }, 0},
        {"block 201", 0x00, [&] { hard.SetBlockDrive(201, true, 0, 1); }, 200, -1,
         [&] { return int(hard.BlockEin[201]); }, 0},
        {"step 16", 0x00, [&] { hard.SetBlockDrive(4, true, 0, 16); }, 4, -1,
         [&] { return int(hard.BlockEin[4]); }, 0},
        {"step -1", 0x00, [&] { hard.SetBlockDrive(4, true, 0, -1); }, 4, -1,
         [&] { return int(hard.BlockEin[4]); }, 0},
        {"section 3 on", 0x00, [&] { hard.SetBlockSection(3, true); }, 2, 0x01,
         [&] { return int(hard.HBlockEin[3]); }, 1},
        {"section 4 on", 0x00, [&] { hard.SetBlockSection(4, true); }, 2, 0x02,
         [&] { return int(hard.HBlockEin[4]); }, 1},
        {"section 4 off", 0xFF, [&] { hard.SetBlockSection(4, false); }, 2, 0xFD,
         [&] { return int(hard.HBlockEin[4]); }, 0},
        {"section 400 on", 0x80, [&] { hard.SetBlockSection(400, true); }, 200, 0x82,
         [&] { return int(hard.HBlockEin[400]); }, 1},
        {"section 0", 0x00, [&] { hard.SetBlockSection(0, true); }, 1, -1,
         [&] { return int(hard.HBlockEin[1]); }, 0},
        {"section 401: past the block cards", 0x00, [&] { hard.SetBlockSection(401, true); }, 200,
         -1, [&] { return int(hard.HBlockEin[401]); }, 0},
    };
    for (const Case& c : cases) {
        hard.ClearImages();
        // ClearImages keeps to the configured lengths, five blocks here, so the entries further up
        // that the cases use, such as block 200, are zeroed by hand.
        for (int b = 1; b <= 200; ++b) {
            hard.BlockDat[b] = 0;
        }
        for (int n = 1; n <= 512; ++n) {
            hard.HBlockEin[n] = 0;
            if (n <= 456) {
                hard.BlockEin[n] = 0;
            }
        }
        hard.BlockDat[c.blockDatIndex] = c.before;
        if (c.expectBlockDat < 0) {
            EXPECT_THROW(c.call(), RangeError) << c.what;
            EXPECT_EQ(hard.BlockDat[c.blockDatIndex], c.before) << c.what;
        } else {
            c.call();
            EXPECT_EQ(hard.BlockDat[c.blockDatIndex], c.expectBlockDat) << c.what;
        }
        EXPECT_EQ(c.other(), c.expectOther) << c.what;
    }
}

TEST(HardImages, SetLedTable) {
    RecordingPort port;
    TvarexHard hard(&port);
    struct Case {
        int nummer;
        int chain; // 0: nothing written
        int led;
        bool error;
    };
    // Three outcomes: 1 to 800 within a chain's thousand is written; 0, negative numbers and those
    // from 3000 on are passed over without an error; the numbers between the chains, such as 801,
    // 1000 or 2801, raise. IsValidLed is true for the ones passed over as well, so it tells
    // whether SetLed raises and not whether an LED exists.
    const std::vector<Case> cases = {
        {1, 1, 1, false},    {800, 1, 800, false},  {1001, 2, 1, false},  {1800, 2, 800, false},
        {2001, 3, 1, false}, {2800, 3, 800, false}, {0, 0, 0, false},     {-5, 0, 0, false},
        {3001, 0, 0, false}, {3000, 0, 0, false},   {99999, 0, 0, false}, {1000, 0, 0, true},
        {801, 0, 0, true},   {999, 0, 0, true},     {2000, 0, 0, true},   {2801, 0, 0, true},
    };
    // Sums the three images, so that an entry written to a wrong chain or a wrong place shows up
    // too.
    auto total = [&] {
        int n = 0;
        for (int k = 1; k <= 800; ++k) {
            n += hard.Led1Dat[k] + hard.Led2Dat[k] + hard.Led3Dat[k];
        }
        return n;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidLed(c.nummer), !c.error) << c.nummer;
        hard.ClearImages();
        if (c.error) {
            EXPECT_THROW(hard.SetLed(c.nummer, 1), RangeError) << c.nummer;
        } else {
            hard.SetLed(c.nummer, 1);
        }
        if (c.chain == 0) {
            EXPECT_EQ(total(), 0) << c.nummer;
            continue;
        }
        EXPECT_EQ(total(), 1) << c.nummer;
        const auto& image = c.chain == 1   ? hard.Led1Dat
                            : c.chain == 2 ? hard.Led2Dat
                                           : hard.Led3Dat;
        EXPECT_EQ(image[c.led], 1) << c.nummer;
        hard.SetLed(c.nummer, 0);
        EXPECT_EQ(total(), 0) << c.nummer;
    }
}

TEST(HardImages, GlobalSetLedReachesTheInstalledComponent) {
    RecordingPort port;
    TvarexHard hard(&port);
    SetVarex(&hard);
    SetLed(2800, 1);
    EXPECT_EQ(&Varex(), &hard);
    // The installed pointer is taken back before hard goes out of scope; otherwise the global
    // would point to a destroyed component in the tests that follow.
    SetVarex(nullptr);
    EXPECT_EQ(hard.Led3Dat[800], 1);
}

TEST(HardImages, ClearImagesAndClearBlocksKeepToTheConfiguredLengths) {
    RecordingPort port;
    TvarexHard hard(&port);
    hard.BlockAnzahl = 4;
    for (int b = 1; b <= 5; ++b) {
        hard.BlockDat[b] = 0xFF;
        hard.BlockEin[b] = 1;
    }
    for (int n = 1; n <= 10; ++n) {
        hard.HBlockEin[n] = 1;
    }
    hard.ClearBlocks();
    for (int b = 1; b <= 4; ++b) {
        EXPECT_EQ(hard.BlockDat[b], 0) << b;
        EXPECT_EQ(hard.BlockEin[b], 0) << b;
    }
    EXPECT_EQ(hard.BlockDat[5], 0xFF);
    // Two sections belong to a block, so four blocks clear sections 1 to 8, and section 9 stays
    // with block 5.
    EXPECT_EQ(hard.HBlockEin[8], 0);
    EXPECT_EQ(hard.HBlockEin[9], 1);

    hard.MelderAnzahl = 3;
    hard.MelderBelegt[0] = 1;
    hard.MelderBelegt[3] = 1;
    hard.MelderBelegt[4] = 1;
    hard.TasterEin[1536] = 1;
    hard.Led2Dat[800] = 1;
    hard.ClearImages();
    // The detector image is cleared from entry 0 up to the configured length, so entry 3 goes and
    // entry 4 stays. The button and LED images are cleared up to their last entries, although
    // their configured lengths are 0 here.
    EXPECT_EQ(hard.MelderBelegt[0], 0);
    EXPECT_EQ(hard.MelderBelegt[3], 0);
    EXPECT_EQ(hard.MelderBelegt[4], 1);
    EXPECT_EQ(hard.TasterEin[1536], 0);
    EXPECT_EQ(hard.Led2Dat[800], 0);
}

} // namespace
} // namespace varex::test
