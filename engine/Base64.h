// Base64 with the standard alphabet, "=" padding and no line breaks; it carries the scene names of
// whole-device files.
#pragma once

#include <cstddef>
#include <string>

// Encodes into a buffer of *length bytes and ends the text with NUL; *length becomes the number of
// characters. False, writing nothing, when the buffer is null or smaller than the text and its NUL.
bool Base64EncodeBuf(const unsigned char* data, std::size_t dataLength, char* out, std::size_t* length);

// Replaces the string's contents with the text. Always true.
bool Base64Encode(const unsigned char* data, std::size_t dataLength, std::string& out);

// Decodes into a buffer of *length bytes; *length becomes the number of bytes. Bytes outside the
// alphabet are skipped; "=" counts as a character that yields no byte; a last group of fewer than
// four characters is dropped. False when a group would pass the capacity: the groups that fitted
// stay in the buffer and *length is not changed.
bool Base64Decode(const char* text, unsigned char* out, std::size_t* length);
