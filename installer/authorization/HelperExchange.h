#pragma once

#include "installer/authorization/BASCommand.h"

#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The request exchange with a privileged helper over a local stream socket: frames of a 4-byte big-endian
// length and an XML property list whose top level is a dictionary (at most 1 MiB, the compact binary form
// refused), then the response's descriptors, each sent with one byte "D" and acknowledged with one byte
// "A". Routines that take a deadline give ETIMEDOUT once it has passed and never block beyond it; the
// others block as long as their peer does. Errors are errno values.
namespace HelperExchange {

using Deadline = std::chrono::steady_clock::time_point;
inline constexpr Deadline kNoDeadline = Deadline::max();
// The deadline that lies the given time from now.
Deadline deadlineIn(std::chrono::milliseconds limit);

// Move exactly size bytes (at most 1 MiB), again after interruptions; 0 or an errno value. A read that
// meets the end of the data gives EPIPE. count, when given, receives the bytes moved. Writes to a socket
// never raise SIGPIPE.
int BASRead(int fd, void* buffer, size_t size, size_t* count, Deadline deadline = kNoDeadline);
int BASWrite(int fd, const void* buffer, size_t size, size_t* count, Deadline deadline = kNoDeadline);

// A frame longer than 1 MiB is refused (EINVAL) before its body is read or written; a body that is
// binary, malformed, nested too deep or not a dictionary is EINVAL too.
int BASWriteDictionary(const QVariantMap& dictionary, int fd, Deadline deadline = kNoDeadline);
int BASReadDictionary(int fd, QVariantMap* dictionary, Deadline deadline = kNoDeadline);

// One descriptor over a local socket: the sender waits for the acknowledgement, the receiver sends it.
// A message that is not "D" with exactly one descriptor is EPROTO (any descriptors it carried are
// closed). The received descriptor is close-on-exec.
int sendDescriptor(int socket, int descriptor, Deadline deadline);
int receiveDescriptor(int socket, int* descriptor, Deadline deadline);

// The descriptor numbers of a response's array: false when the array holds anything but numbers of
// descriptors or more than the exchange passes.
bool descriptorNumbers(const QVariant& array, std::vector<int>* descriptors);

// The command of a request in the table: 0 and its index; -50 for a missing, non-text or too long command,
// 100002 for one that is not in the table.
int32_t FindCommand(const QVariantMap& request, std::span<const BASCommand> commands, size_t* index);
// The response's result: its error number, -4960 when missing or no number, cancellations as -128.
int32_t BASGetErrorFromResponse(const QVariantMap& response);

void BASCloseDescriptorArray(const QVariantList& descriptors);
int SetNonBlocking(int fd, bool nonBlocking);

} // namespace HelperExchange
