// Network file sharing: an open document is marked as in use with an advisory lock on a lock
// file beside it ("." + name + ".lock"); the user's file itself is never changed. The program
// holds one lock per file; the document that owns the file lets it go when it closes.
#pragma once

#include "base/file_spec.h"

// Takes the file's lock (true when this program holds it afterwards; false when another
// program holds it or the lock file cannot be made).
bool FILE_MarkInUse(const FileSpec& spec);
// Lets the file's lock go and removes the lock file; nothing when this program holds none.
void FILE_ReleaseInUse(const FileSpec& spec);
// True when this program holds the file's lock.
bool FILE_HoldsInUse(const FileSpec& spec);
// True when another open of the file holds its in-use lock.
bool FILE_IsInUse(const FileSpec& spec);
// Releases every lock held (shut-down and tests).
void FILE_ReleaseAllInUse();
