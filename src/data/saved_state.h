#pragma once
// What "&Alles sichern" writes of the layout, as it stood when it was last read or written: the
// layout file's image and the operating state's image (trains and the "ZW" counter), each kept
// as a digest of its bytes. Closing the program asks to save only when what a save would write
// now differs from that; opening a window or switching operation on changes nothing there.
//
// The writers note the image they have written (SaveData, BSave), the readers the state they
// have left (LoadData, BLoad); a command that does more after a load (the train list and the
// storage yard filled after "Laden &direkt") or that empties the layout ("Alles schliessen",
// the start) notes the state it leaves as a whole. Any thread; the images are built under the
// layout lock.
//
// Noting the tables as they are costs nothing at the time: their digest is taken when a write
// first opens one of them afterwards (the write tap, platform/write_tap.h), or at once while
// another tap is installed. Self-check builds take it at once as well, and stop the program when
// a table changed without its writes telling the tap.
#include <cstdint>
#include <string_view>

namespace varex {

// The layout file's image, or the operating state's, as just written or read.
void NoteLayoutImage(std::string_view image);
// The same for the tables as they are now, without building their image (takes the layout lock).
void NoteLayoutNow();
// The layout is about to be replaced as a whole (a load): what was noted of it no longer counts,
// and no digest of the tables it replaces is taken. Reads as changed until the next note.
void ForgetLayoutNote();
void NoteBetriebImage(std::string_view image);

// The trains of the operating state as a save would write them now noted as read: a layout
// file read alone brings its trains with it (the counter "ZW" is the main window's).
void NoteTrainsNow();

// Both images as a save would write them now (the operating state with the counter zaehler),
// noted as read or written.
void NoteSavedNow(std::uint16_t zaehler);

// Whether a save would now write the layout file otherwise than noted last (true while nothing
// has been noted).
bool LayoutChangedSinceSaved();

// Whether a save would now write the layout file or the operating state (with the counter
// zaehler) otherwise than noted last; true while nothing has been noted.
bool ChangedSinceSaved(std::uint16_t zaehler);

} // namespace varex
