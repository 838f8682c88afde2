// The printer device LPT1 on the host: the file LPT1 of the working
// directory, which may be a regular file (everything printed is appended),
// a named pipe read by a script that passes the text on, or a link to a
// printer device (/dev/lp*, /dev/usb/lp*).
//
// Nothing here ever blocks the program.  The device is opened without
// blocking; a pipe without a reader cannot be opened and is "not selected"
// until a reader comes (each status test tries again).  A byte the device
// cannot take at once (a full pipe, a busy printer) is kept and sent first
// at the next status test, which reports the printer busy until it has
// gone: bytes are never lost or reordered.  A pipe whose reader went away
// is "not selected" again.  SIGPIPE is ignored, so that such a write fails
// instead of killing the program.
//
// Status bytes are those of the PC firmware's printer service: bit 7 not
// busy, bit 5 out of paper, bit 4 selected, bit 3 I/O error.  A regular
// file, a pipe with room and a device without status are always 90h.
//
// A write that the system refuses otherwise (disk full, I/O error on a
// file) ends the program through host::Halt with the error's number
// (DosErrorCode: a full disk is 101).
#pragma once

#include <cstdint>
#include <string>

namespace host {

constexpr uint8_t kPrinterReadyStatus = 0x90;
constexpr uint8_t kPrinterNotSelectedStatus = 0x80;
constexpr uint8_t kPrinterBusyStatus = 0x10;

// Opens the device for appending, creating a regular file when nothing is
// there.  A failure is not reported: the printer is then not selected.
// Opening again closes the device opened before.
void OpenPrinterDevice(const std::string& path);

// The status byte now.  Costs nothing on a regular file.
uint8_t PrinterStatusByte();

// Sends one byte.  To a regular file the bytes are collected and written
// by FlushPrinterDevice (or when many have gathered).
void SendPrinterByte(uint8_t byte);

// Writes out what is collected for a regular file.
void FlushPrinterDevice();

// Initialises a printer device (the Linux printer reset request); for a
// file or a pipe it only writes out what is collected.
void ResetPrinterDevice();

// Closes the device; what is collected is written first.
void ClosePrinterDevice();

// The firmware status byte of a status register as Linux gives it for a
// parallel port (bits 3 and 6 are inverted by the firmware; bits 0-2 are
// not part of it).  A USB printer reports no busy line: it counts as not
// busy.
uint8_t FirmwareStatusOf(uint8_t portStatus, bool usbPrinter);

}  // namespace host
