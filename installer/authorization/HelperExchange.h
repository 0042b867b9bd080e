#pragma once

#include "installer/authorization/PrivilegedInstall.h"

#include <QVariantList>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>

// The request exchange with a privileged helper over a local stream socket: frames of a 4-byte big-endian
// length and an XML property list whose top level is a dictionary (at most 1 MiB, the compact binary form
// refused). The uninstaller's install tool needs no helper; these are the library's contract for one.
namespace HelperExchange {

// Moves exactly size bytes (at most 1 MiB), again after interruptions; 0 or an errno value. A read that
// meets the end of the data gives EPIPE. count, when given, receives the bytes moved.
int BASRead(int fd, void* buffer, size_t size, size_t* count);
int BASWrite(int fd, const void* buffer, size_t size, size_t* count);

// 0 or an errno value; a frame longer than 1 MiB is refused (EINVAL) without its body being read.
int BASWriteDictionary(const QVariantMap& dictionary, int fd);
int BASReadDictionary(int fd, QVariantMap* dictionary);

// The command of a request in the table: 0 and its index; -50 for a missing, non-text or too long command,
// 100002 for one that is not in the table.
int32_t FindCommand(const QVariantMap& request, std::span<const BASCommandSpec> commands, size_t* index);
// The response's result: its error number, -4960 when missing or no number, cancellations as -128.
int32_t BASGetErrorFromResponse(const QVariantMap& response);

void BASCloseDescriptorArray(const QVariantList& descriptors);
int SetNonBlocking(int fd, bool nonBlocking);

// 3 not installed, 2 partly installed, 1 installed but its socket refuses, 0 installed; paths under the
// system root.
int BASDiagnoseFailure(const QString& bundleID);

} // namespace HelperExchange
