#pragma once
// The families a system may give for the font "Arial", which it does not have: DejaVu Sans on a
// machine with the README's packages only, Nimbus Sans where the URW fonts are installed
// (fonts-urw-base35, which many packages bring), Liberation Sans with fonts-liberation. The
// test set-up (scripts/deps.sh) installs all three, so that a test can render with each.
#include <QString>

#include <array>

namespace varex::test {

inline constexpr std::array<const char*, 3> kArialStandIns{"DejaVu Sans", "Nimbus Sans",
                                                           "Liberation Sans"};

// For its life, "Arial" (and "Arial Narrow") resolve to `family` in this program: Qt's
// substitution takes the place of the system's, and the fonts the program has resolved are
// forgotten (ForgetFonts) when it begins and when it ends. Whether the family is installed:
// Installed().
class ArialStandIn {
public:
    explicit ArialStandIn(const char* family);
    ~ArialStandIn();
    ArialStandIn(const ArialStandIn&) = delete;
    ArialStandIn& operator=(const ArialStandIn&) = delete;

    bool Installed() const { return installed_; }
    // The family the system gives now for "Arial".
    static QString ArialFamily();

private:
    bool installed_ = false;
};

} // namespace varex::test
