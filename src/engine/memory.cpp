#include "engine/memory.h"

#include "engine/self_check.h"

namespace varex {

void TMemory::Take() {
    stamps_.resize(declaration_.inputs.size());
    for (std::size_t i = 0; i < stamps_.size(); ++i) {
        const TMemoryInput& input = declaration_.inputs[i];
        stamps_[i] = input.stamp != nullptr ? input.stamp() : 0;
    }
}

bool TMemory::Unchanged() const {
    for (std::size_t i = 0; i < stamps_.size(); ++i) {
        const TMemoryInput& input = declaration_.inputs[i];
        if (input.stamp != nullptr && input.stamp() != stamps_[i]) {
            return false;
        }
    }
    return true;
}

bool TMemory::Hold() {
    if (SelfChecking() && declaration_.fullPass != nullptr) {
        SelfCheckInputs(inputs_);
    }
    if (kept_ && Unchanged()) {
        return true;
    }
    Take();
    kept_ = true;
    return false;
}

void TMemory::Keep() {
    Take();
    kept_ = true;
}

void TMemory::Check() const {
    if (declaration_.fullPass != nullptr) {
        SelfCheckPass(declaration_.stage, declaration_.fullPass, inputs_);
    }
}

} // namespace varex
