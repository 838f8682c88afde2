// The printer device LPT1 on the host: the file LPT1 of the working
// directory, which may be a regular file (everything printed is appended),
// a named pipe read by a script that passes the text on, or a link to a
// printer device (/dev/lp*, /dev/usb/lp*); or, when one is chosen, a CUPS
// queue (host/printer_queue.h), whose print tasks are each spooled to a
// temporary file and handed over as one job when the task ends.
//
// What is sent is collected and costs no system call per byte: a regular
// file and a queue's spool are written in pieces of 256 KB and completed
// at the end of every print task (FlushPrinterDevice); a pipe or a device
// is given the bytes of whole printing steps in writes of a page or of
// 4 KB, whichever comes first (EndPrinterStep), and the rest at the end of
// the task.
//
// Nothing here ever blocks the program.  The device is opened without
// blocking; a pipe without a reader cannot be opened and is "not selected"
// until a reader comes (each status test tries again).  Bytes that a pipe
// or device does not take at once (a write that took nothing, EAGAIN, or
// only part) are kept and sent first at the next status test, which
// reports the printer busy until they have gone: bytes are never lost or
// reordered.  A pipe whose reader went away is "not selected" again.
// SIGPIPE is ignored, so that such a write fails instead of killing the
// program.
//
// Status bytes are those of the PC firmware's printer service: bit 7 not
// busy, bit 5 out of paper, bit 4 selected, bit 3 I/O error.  A regular
// file, a pipe that took its last bytes and a device without status are
// always 90h; a queue outside a task is 90h when CUPS can take a job, else
// 80h (not selected).
//
// A write that the system refuses otherwise (disk full, I/O error on a
// file) ends the program through host::Halt with the error's number
// (DosErrorCode: a full disk is 101).  A queue's spool that cannot be made
// or written drops the job instead: its end names the spool and the reason.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

constexpr uint8_t kPrinterReadyStatus = 0x90;
constexpr uint8_t kPrinterNotSelectedStatus = 0x80;
constexpr uint8_t kPrinterBusyStatus = 0x10;

// Opens the device for appending, creating a regular file when nothing is
// there; when queueMayServe and a printer queue is chosen
// (ChosenPrinterQueue), the queue instead.  A failure is not reported: the
// printer is then not selected.  Opening again closes the device opened
// before.
void OpenPrinterDevice(const std::string& path, bool queueMayServe);

// The status byte now.  Costs no system call while nothing waits for the
// device.
uint8_t PrinterStatusByte();

// Collects one byte, or several in their order.
void SendPrinterByte(uint8_t byte);
void SendPrinterBytes(std::string_view bytes);

// True while the status can only be ready (90h) until the device is next
// written (FlushPrinterDevice, EndPrinterStep) or opened again: a regular
// file or a spool that is open, or a pipe or a device without a status
// line whose last write took everything and which has bytes gathered since.
// The printer layer then need not ask for each character.
bool PrinterReadyUntilWritten();

// The end of a printing step: a pipe or a device is given what has
// gathered once a page has ended or 4 KB have come; a file or a spool is
// written once much has gathered.
void EndPrinterStep();

// Writes out everything collected for a file or a spool; a pipe or a
// device is given what it takes now.
void FlushPrinterDevice();

// Waits up to the given time for a pipe or a device that has kept bytes
// to have room; true when it came sooner (the caller then looks again at
// once).  False at once when there is nothing to wait for.
bool WaitForPrinterRoom(int milliseconds);

// Initialises a printer device (the Linux printer reset request); for a
// file or a pipe it only writes out what is collected.  For a queue it
// begins the spool of a new job (dropping a spool left unfinished).
void ResetPrinterDevice();

// True when the printer is a CUPS queue; its name ("default" for the
// system's default destination).
bool PrinterIsQueue();
const std::string& PrinterQueueName();

// The end of a queue job's spooling: Fd the spool file, completed and
// positioned at its start, for the caller to read and close; -1 when no
// job was being spooled (Error 0) or the spool could not be written (Error
// the failure, Name the spool's name).
struct QueueSpool {
  int Fd = -1;
  int Error = 0;
  std::string Name;
};
QueueSpool TakePrinterQueueSpool();

// Closes the device; what is collected is written first.
void ClosePrinterDevice();

// The firmware status byte of a status register as Linux gives it for a
// parallel port (bits 3 and 6 are inverted by the firmware; bits 0-2 are
// not part of it).  A USB printer reports no busy line: it counts as not
// busy.
uint8_t FirmwareStatusOf(uint8_t portStatus, bool usbPrinter);

}  // namespace host
