#include "platform/port_choice.h"

#include "platform/ppdev_port.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <utility>

namespace varex {

namespace {

std::atomic<ChosenPortIo*> installedChoice{nullptr};

bool IsDirect(const std::string& text) {
    const std::string direct = kPortzugriffDirekt;
    return text.size() == direct.size() &&
           std::equal(text.begin(), text.end(), direct.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

} // namespace

bool IsPortAccessSetting(const std::string& text) {
    return IsDirect(text) || PpdevPortIo::IsDevicePath(text);
}

std::string PortAccessSetting(const std::string& text) {
    return IsDirect(text) ? std::string(kPortzugriffDirekt) : text;
}

ChosenPortIo::ChosenPortIo(PortIo& direct, DeviceBackend device)
    : direct_(direct), makeDevice_(std::move(device)) {}

bool ChosenPortIo::Choose(const std::string& text) {
    if (!IsPortAccessSetting(text)) {
        return false;
    }
    const std::string setting = PortAccessSetting(text);
    std::unique_ptr<PortIo> chosen;
    if (setting != kPortzugriffDirekt) {
        chosen = makeDevice_(setting); // opens nothing yet
    }
    // The backend chosen away goes after the lock is given up.
    std::unique_ptr<PortIo> gone;
    std::lock_guard<std::mutex> lock(mutex_);
    if (setting == setting_) {
        return true;
    }
    if (chosen) {
        chosen->AdapterAt(base_);
    }
    gone = std::move(device_);
    device_ = std::move(chosen);
    setting_ = setting;
    return true;
}

std::string ChosenPortIo::Setting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return setting_;
}

PortIo& ChosenPortIo::Current() const {
    return device_ ? *device_ : direct_;
}

bool ChosenPortIo::EnablePorts(std::uint16_t first, std::uint16_t last) {
    std::lock_guard<std::mutex> lock(mutex_);
    return Current().EnablePorts(first, last);
}

std::uint8_t ChosenPortIo::In(std::uint16_t port) {
    std::lock_guard<std::mutex> lock(mutex_);
    return Current().In(port);
}

void ChosenPortIo::Out(std::uint16_t port, std::uint8_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    Current().Out(port, value);
}

void ChosenPortIo::AdapterAt(std::uint16_t base) {
    std::lock_guard<std::mutex> lock(mutex_);
    base_ = base;
    direct_.AdapterAt(base);
    if (device_) {
        device_->AdapterAt(base);
    }
}

std::string ChosenPortIo::Kind() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return Current().Kind();
}

std::string ChosenPortIo::Device() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return Current().Device();
}

ChosenPortIo* GetPortChoice() {
    return installedChoice.load();
}

void SetPortChoice(ChosenPortIo* choice) {
    installedChoice.store(choice);
}

} // namespace varex
