#pragma once
// Puts the train standing (or parked) in a block into the cab: its number, name, route
// sequence, stop data, speeds, direction, switches and presets on the main window's cab, the
// switches mirrored on the desk's LEDs, and its photo ("Fotos/Z<n>.jpg" in the program folder,
// the user's folder or the share folder, only with the photo option; a missing file empties
// the photo box).
//
// The route setting calls it when a route out of a storage-yard block is accepted, so that the
// operator can drive the leaving train at once. Control thread with the layout lock held;
// window effects go through the PanelSink.
#include <string>

namespace varex {

// The photo file of train z, "Fotos/Z", the number and ".jpg", in the first of the program's
// folders that holds it (data/config.h, ProgramFileFolders: the program folder, the user's
// folder, the share folder); the program folder's when none does.
std::string TrainPhotoPath(int z);

// Block b's train (`Zug`, else `ZugParken`) becomes the cab's train; a block without one
// changes nothing. RangeError for a block outside 1 .. 600.
void ShowTrainInCab(int Block);

} // namespace varex
