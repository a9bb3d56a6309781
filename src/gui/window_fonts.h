#pragma once
// The fonts of the windows laid out after their Windows forms: the Windows face first, then
// faces of similar width that stand in where it is missing.
#include <QFont>

namespace varex {

enum class FormFace { Arial, MSSans };

// Arial or MS Sans Serif at a pixel height, with the sans-serif style hint.
QFont FormFont(FormFace face, int pixelHeight, bool bold, bool underline = false);

// Tahoma at a pixel size (Arial and narrow faces standing in), without a style hint.
QFont TahomaFont(int pixelSize, bool bold = false, bool italic = false);

} // namespace varex
