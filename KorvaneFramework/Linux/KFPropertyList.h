#pragma once

#include "KorvaneFramework/Cmn/TKFString.h"
#include "KorvaneFramework/Linux/CFAutoRef.h"

// Property-list files. A file reference is an absolute path.
namespace KorvaneFramework {

// The path made absolute against the current directory; empty for a null or empty path or when the current
// directory cannot be read.
TKFString URLRefFromCPath(const char* path);

// The whole file parsed as an XML property list; empty when the reference is empty, or the file cannot be
// read, is larger than 16 MiB, is no property list or nests deeper than kMaxPropListDepth.
CFAutoRef GetPropListFromURL(const TKFString& fileRef);

// Writes the property list as XML in place of the file (through a temporary file, so a reader sees the old
// or the new file whole). False for a null list, an empty reference or a failed write.
bool SavePropListToURL(plist_t propertyList, const TKFString& fileRef);

} // namespace KorvaneFramework
