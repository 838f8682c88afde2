// The printer layer: every printed character of the program goes through
// here, one at a time, to the device LPT1 (or the chosen printer queue).
// It counts the column and the line of the page, places text at columns,
// centres it, ends lines and pages, tests the printer's status before each
// character and looks at the keyboard, so that Esc (through the key hook)
// can stop a print run at once.  The report tasks build their pages from
// these operations and never write to the device themselves.
//
// The tests cost what the bytes cost: the status test asks the device only
// when it has refused bytes, and the keyboard is looked at no more than
// once a millisecond (the clock itself read once every 256 characters), so
// that Esc still brings its question within a few milliseconds; the
// characters that need no test (a device ready until it is written, no
// key test due) are placed together: runs of plain characters, found
// eight at a time, and line ends and form feeds, each of which moves the
// counters as it goes.  The characters of each public
// operation reach the device together when it ends (see
// host/printer_device.h); EndPrintTask completes a task's output.
//
// State (one instance for the program):
//   PrintColumn  column (from 1) of the next character        1
//   PrintLine    line of the page (from 1) of the print head  1
//   PageLength   lines per page, 0 = no paging                 60
//   LineWidth    last column of a line                         80
//   LineEnd      1 or 2 characters ending a line               CR LF
//   PrintAbort   set: the rest of the current operation is dropped
//   KeyHook      called when a key is waiting during output
//
// Status codes of PrinterStatus, from the firmware status byte S, tested
// in this order:
//   0 ready          (S & 0xB8) == 0x90
//   1 out of paper   bit 5 set
//   2 not selected   bit 4 clear
//   3 busy           bit 7 clear
//   4 I/O error      bit 3 set
//
// PrintAbort lives for one public operation: PrintAt, PrintLineAt,
// PrintCentred, NewLines and FormFeed each clear it when they end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace reports {

// Set by a print task when it begins, cleared by CancelPrintingHook when
// the user cancels; the report tasks take each output step only while it
// is set.  The printer layer never tests it.
extern bool PrintingOn;

using KeyHookProc = void (*)();

// Opens LPT1 for appending (created when missing) and sets the initial
// state.  Run once at start; a failure to open is not an error here: the
// printer is then "not selected".
void OpenPrinter();
// The same with another device than LPT1 (a file of statements of its own).
void OpenPrinterAt(const std::string& devicePath);
void SetKeyHook(KeyHookProc hook);
// How seldom the keyboard is looked at during output: at most once in the
// given time (1000 microseconds from OpenPrinter); 0 looks before every
// character.
void SetKeyTestInterval(int microseconds);
// An empty line end keeps the current one.
void SetPrintLayout(std::string_view lineEnd, uint8_t pageLength, uint8_t width);

int PrinterStatus();
// The status code (0..4) of a firmware status byte, by the table above.
int PrinterStatusCode(uint8_t statusByte);
bool PrinterReady();
// Initialises the printer where the device allows it and sets PrintColumn
// and PrintLine to 1.
void ResetPrinter();

// Whether every character of the text moves the column by one and does
// nothing else (no control character, no line end of one character).
bool IsPlainText(std::string_view text);

void PrintAt(uint8_t column, std::string_view text);
void PrintLineAt(uint8_t column, std::string_view text);
void PrintCentred(std::string_view text);
void NewLines(int count);
void FormFeed();
void AbortPrinting();

// The end of a print task: everything it printed reaches LPT1 (a pipe or a
// device that kept bytes is waited for, as a character waits, Esc and Y
// the way out); for a printer queue, the task's pages become one job of
// that name, or, when cancelled, nothing (see reports/queue_job.h).  The
// keys typed during the task are dropped.
void EndPrintTask(std::string_view jobTitle, bool cancelled);

// Between the pieces of work of a print task that prints no character (a
// queue job drawn and sent): a waiting key goes to the key hook, as while
// characters are printed.  True while PrintingOn is set.
bool KeepPrinting();

// Reads and drops every key typed and not yet read: what was typed during
// a print task never reaches the screen after it.  EndPrintTask ends with
// it.
void DropTypedKeys();

// The program's key hook: Esc asks "Cancel Printing(Y/N)? "; Y aborts the
// output and clears PrintingOn.  Any other key is read and dropped.
void CancelPrintingHook();

}  // namespace reports
