/*
 * Collects a keypad entry key by key in the thread's KeypadText and KeypadPos and mirrors each key
 * on the segment display. A letter key restarts the entry at position 1, so the digit keys after
 * it take the second and third places. The third key completes the text, which goes through the
 * panel sink as a command before the position returns to 0.
 */
#include "engine/keypad.h"

#include "engine/panel_sink.h"
#include "engine/segment.h"
#include "engine/thread_state.h"
#include "platform/errors.h"
#include "platform/win1252.h"

#include <string>

namespace varex {

namespace {

struct Letter {
    const char* text;
    int symbol;
};

Letter LetterOf(KeypadKey key) {
    switch (key) {
    case KeypadKey::A:
        return {"#A", kSegmentA};
    case KeypadKey::B:
        return {"#B", kSegmentB};
    case KeypadKey::C:
        return {"#C", kSegmentC};
    case KeypadKey::S:
        return {"#S", kSegmentS};
    case KeypadKey::H2:
        return {"#H2", kSegmentH2};
    case KeypadKey::H3:
        return {"#H3", kSegmentH3};
    case KeypadKey::U:
        return {"#U", kSegmentU};
    case KeypadKey::O:
        return {"#O", kSegmentO};
    }
    // Reached only by a value that is none of the enumerators; KeypadLetter asks for the letter
    // before it changes anything, so the entry in progress stays.
    throw RangeError();
}

} // namespace

void KeypadLetter(TThreadState& thread, KeypadKey key) {
    const Letter letter = LetterOf(key);
    thread.KeypadText = letter.text;
    thread.KeypadPos = 1;
    ShowSegmentSymbol(1, letter.symbol);
    ShowSegmentSymbol(2, kSegmentBlank);
    ShowSegmentSymbol(3, kSegmentBlank);
}

void KeypadDigit(TThreadState& thread, int k) {
    if (k < 0 || k > 11) {
        throw RangeError();
    }
    const char key = static_cast<char>('0' + k);
    switch (thread.KeypadPos) {
    case 0:
        ShowSegmentSymbol(1, k);
        thread.KeypadText = std::string("#") + key;
        thread.KeypadPos = 1;
        return;
    case 1:
        ShowSegmentSymbol(2, k);
        thread.KeypadText += key;
        thread.KeypadPos = 2;
        return;
    default:
        break;
    }
    ShowSegmentSymbol(3, k);
    std::string& text = thread.KeypadText;
    text += key;
    if (text == "#O10" || text == "#O11" || text == "#O12") {
        text += '0';
    }
    // Only an entry begun with a digit has one at text[1]: keys 0, 4, 7 give "#047", then "#F047".
    if (text.size() >= 2 && text[1] >= '0' && text[1] <= '9') {
        text = "#F" + text.substr(1, 3);
    }
    PanelSink& sink = GetPanelSink();
    sink.PlaceCommand(CommandSource::Stellpult, Win1252ToUtf8(text));
    sink.PlaySound("ping.wav");
    sink.RunHandler(PanelHandler::btnVerarbClick);
    thread.KeypadPos = 0;
}

} // namespace varex
