#pragma once
// Event types of the custom controls: handlers whose first argument is the sender.
#include <functional>

class QObject;

namespace varex {

using TNotifyEvent = std::function<void(QObject* sender)>;

// The system's default beep of a refused key or value. Tests install a handler that counts.
void Beep();
void SetBeepHandler(std::function<void()> handler);

} // namespace varex
