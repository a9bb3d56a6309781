#pragma once
// The files of a layout, and one program per layout. A layout's files are the layout file and
// every file beside it of the same name with another extension: its operating state, train runs,
// timetables, journal and backups. A program holds a layout while it has it open: a lock the
// kernel keeps for the process (platform/process_lock.h) on one byte of the lock file
// "varex-rudova.anlagen" in the lock folder that every program on the machine shares, the byte
// standing for the layout's folder (its device and inode) and its name without extension, so
// that a save (which puts a new file in the layout's place) keeps it. No file of a layout that
// another program holds is written, whichever window or writer tries: ReplaceFile and
// AppendDurably refuse it.
#include "platform/process_lock.h"

#include <string>

namespace varex {

// Holds the layout at path for the process, giving back the one held before (the same one stays
// held): Taken; Held by another program (which one); Failed where no lock can be had (the lock
// file cannot be opened, the folder cannot be looked at), and nothing is held then.
LockResult HoldLayoutFiles(const std::string& path);
// Gives the layout held back.
void ReleaseLayoutFiles();
// Why the file at path may not be written: another program holds its layout ("die Anlage hat das
// Programm mit der Prozessnummer 4711 geöffnet"); "" when it may.
std::string HeldFileRefusal(const std::string& path);

} // namespace varex
