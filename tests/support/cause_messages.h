#pragma once
// The messages of a start without the card, one for each cause, as a card owner meets them: the
// ports refused with the error the system gives for it (the right missing, not given, a locked
// kernel, a sandbox's filter, no port access, a range refused), the parallel port's device
// /dev/parport0 of the kernel's driver refused each way, no card, a port that is not
// bidirectional; and what the info dialog names through that device. For the tests that hold the
// guide's and the README's quotes against the program.
#include <string>
#include <vector>

namespace varex::test {

std::vector<std::string> CauseMessages();

} // namespace varex::test
