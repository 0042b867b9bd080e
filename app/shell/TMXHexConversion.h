#pragma once

#include <QString>

#include <cstdint>
#include <span>

// Texts of bracketed two-digit hexadecimal pairs ("[1B][2C]") turned into bytes.

// For exactly two characters, the byte of the two digits of "0123456789ABCDEF"; 0 for any other length. A
// first character outside the alphabet makes the high half 15; a second one makes the whole byte 0xFF.
uint8_t convertHexStringToChar(const QString& text);
// Strips "[" and "]" from both ends, splits at "][" and writes byte i from piece i (upper-cased). Pieces
// beyond the buffer are not written. Returns the number of bytes written.
std::size_t convertByteStringToBinary(const QString& text, std::span<uint8_t> buffer);
