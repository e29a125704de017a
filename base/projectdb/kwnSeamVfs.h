// SQLite's file layer, wrapped so that SQLite's own disk changes go through the file fault seam
// (vuFileFault.h) like every other write of the store: before each open that may create a file,
// each write, truncate and sync of a file and each delete of a file (its journal), SQLite asks
// the seam, and a "fail"
// answer becomes that call's I/O error. Tests can so make SQLite's writes fail, and the
// crash-point harness counts them and stops the process between two of them.
//
// Everything else is the default file layer's own. Without a seam handler installed a call
// costs one load of a flag more than the default layer's.
#pragma once

// The name of the wrapping file layer, registered (not as the default) on first use; none when
// SQLite has no default file layer to wrap.
const char* kwnSeamVfsName();
