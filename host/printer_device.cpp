// The printer device LPT1: opening without blocking, the status byte, the
// bytes collected and kept while the device cannot take them, the reset
// request; a queue's spool.
#include "host/printer_device.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "host/dos_path.h"
#include "host/exit.h"
#include "host/io.h"
#include "host/printer_queue.h"
#include "host/run_time_errors.h"

namespace host {
namespace {

enum class DeviceKind { RegularFile, Pipe, ParallelPrinter, UsbPrinter, OtherDevice, Queue };

// Device numbers of the Linux printer drivers.
constexpr unsigned kParallelPrinterMajor = 6;
constexpr unsigned kUsbPrinterMajor = 180;

// What a regular file or a spool collects before it is written without
// being asked.
constexpr size_t kFileBufferBytes = 256 * 1024;
// What a pipe or a device is given in one write: the bytes of a page, or
// this many, whichever comes first.
constexpr size_t kDeviceWriteBytes = 4096;
constexpr char kFormFeed = '\f';
// The spool of a queue's job, in the working directory, removed at once.
constexpr char kSpoolTemplate[] = "TITHORA-SPOOL-XXXXXX";

std::string devicePath;
int device = -1;  // for a queue: the spool of the job under way, or -1
DeviceKind kind = DeviceKind::RegularFile;
std::string queueName;
// A queue's job under way: its spool's name and the first failure to
// write it (the job is then dropped, its bytes with it).
bool spooling = false;
std::string spoolName;
int spoolError = 0;
std::string pending;   // bytes sent that the device has not taken yet
bool refused = false;  // the last write left bytes in pending
bool pageInPending = false;  // a form feed is among them

DeviceKind KindOf(const struct stat& status) {
  if (S_ISFIFO(status.st_mode)) return DeviceKind::Pipe;
  if (S_ISCHR(status.st_mode)) {
    if (major(status.st_rdev) == kParallelPrinterMajor) return DeviceKind::ParallelPrinter;
    if (major(status.st_rdev) == kUsbPrinterMajor) return DeviceKind::UsbPrinter;
    return DeviceKind::OtherDevice;
  }
  return DeviceKind::RegularFile;
}

bool IsPrinter() { return kind == DeviceKind::ParallelPrinter || kind == DeviceKind::UsbPrinter; }

bool TakesEverything() { return kind == DeviceKind::RegularFile || kind == DeviceKind::Queue; }

bool TryOpen() {
  if (kind == DeviceKind::Queue) return false;
  device = ::open(devicePath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kPrivateFileMode);
  if (device < 0) return false;
  struct stat status {};
  kind = ::fstat(device, &status) == 0 ? KindOf(status) : DeviceKind::OtherDevice;
  return true;
}

void CloseDevice() {
  if (device >= 0) ::close(device);
  device = -1;
}

// The failure's number, as the program numbers the operating system's
// failures: a full disk, or a write that took nothing, is 101.
[[noreturn]] void WriteFailed(int error) {
  pending.clear();
  SetEndMessage("TITHORA.EXE: cannot print to " + DosNameWithHostPath(devicePath) + ": " +
                FileFailureText(error != 0 ? error : ENOSPC));
  Halt(error != 0 ? DosErrorCode(error) : kDiskWriteError);
}

// A spool that cannot be written: the job is lost, which its end tells.
void SpoolFailed(int error) {
  spoolError = error != 0 ? error : ENOSPC;
  CloseDevice();
  pending.clear();
}

// A regular file or a spool takes everything; only a failure stops it.
void WriteAllToFile() {
  if (device < 0) {
    if (kind == DeviceKind::Queue) pending.clear();
    return;
  }
  if (!WriteAll(device, {reinterpret_cast<const uint8_t*>(pending.data()), pending.size()})) {
    if (kind == DeviceKind::Queue) return SpoolFailed(errno);
    WriteFailed(errno);
  }
  pending.clear();
}

// Sends what the pipe or device takes now and keeps the rest.
void SendPendingWithoutBlocking() {
  refused = false;
  while (device >= 0 && !pending.empty()) {
    ssize_t count = ::write(device, pending.data(), pending.size());
    if (count > 0) {
      pending.erase(0, static_cast<size_t>(count));
      if (pending.empty()) pageInPending = false;
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    refused = true;
    if (count == 0 || errno == EAGAIN) return;
    if (kind == DeviceKind::Pipe && errno == EPIPE) {
      CloseDevice();  // the reader went away; the next status test opens again
      refused = false;
      return;
    }
    // A printer out of paper or off line refuses the write; its status
    // says so and the bytes wait.
    if (IsPrinter() && (errno == EIO || errno == ENOSPC)) return;
    WriteFailed(errno);
  }
}

bool ReaderGone() {
  pollfd out{device, POLLOUT, 0};
  return ::poll(&out, 1, 0) > 0 && (out.revents & (POLLERR | POLLHUP)) != 0;
}

uint8_t PrinterDeviceStatus() {
  int portStatus = 0;
  if (::ioctl(device, LPGETSTATUS, &portStatus) != 0) return kPrinterReadyStatus;
  return FirmwareStatusOf(static_cast<uint8_t>(portStatus), kind == DeviceKind::UsbPrinter);
}

}  // namespace

uint8_t FirmwareStatusOf(uint8_t portStatus, bool usbPrinter) {
  if (usbPrinter) portStatus = static_cast<uint8_t>(portStatus | 0x80);
  return static_cast<uint8_t>((portStatus & 0xF8) ^ 0x48);
}

void OpenPrinterDevice(const std::string& path, bool queueMayServe) {
  ClosePrinterDevice();
  // A pipe whose reader is gone must fail the write, not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  devicePath = path;
  queueName = queueMayServe ? ChosenPrinterQueue() : "";
  kind = queueName.empty() ? DeviceKind::RegularFile : DeviceKind::Queue;
  TryOpen();
}

uint8_t PrinterStatusByte() {
  if (kind == DeviceKind::Queue) {
    if (spooling) return kPrinterReadyStatus;  // a spool takes everything
    return PrinterQueueCanTakeJob(queueName) ? kPrinterReadyStatus : kPrinterNotSelectedStatus;
  }
  if (device < 0 && !TryOpen()) return kPrinterNotSelectedStatus;
  if (kind == DeviceKind::RegularFile) return kPrinterReadyStatus;
  // Busy means a write that took nothing: only then is the device asked.
  if (refused) SendPendingWithoutBlocking();
  if (device < 0) return kPrinterNotSelectedStatus;
  if (refused) return kPrinterBusyStatus;
  if (IsPrinter()) return PrinterDeviceStatus();
  // Once a step, before its first byte: has the reader of the pipe gone?
  if (kind == DeviceKind::Pipe && pending.empty() && ReaderGone()) {
    CloseDevice();
    return kPrinterNotSelectedStatus;
  }
  return kPrinterReadyStatus;
}

void SendPrinterByte(uint8_t byte) {
  pending.push_back(static_cast<char>(byte));
  if (byte == kFormFeed) pageInPending = true;
  if (TakesEverything() && pending.size() >= kFileBufferBytes) WriteAllToFile();
}

void SendPrinterBytes(std::string_view bytes) {
  pending.append(bytes);
  if (!pageInPending && !TakesEverything() && bytes.find(kFormFeed) != std::string_view::npos) pageInPending = true;
  if (TakesEverything() && pending.size() >= kFileBufferBytes) WriteAllToFile();
}

bool PrinterReadyUntilWritten() {
  if (TakesEverything()) return device >= 0 || spooling;
  // Only a write changes the status of a pipe or a device without a status
  // line: a refusal, or a reader gone, which the status test looks for at
  // the first byte after a write (while nothing is pending).
  return device >= 0 && !refused && !IsPrinter() && !pending.empty();
}

void EndPrinterStep() {
  if (device < 0) return;
  if (!TakesEverything()) {
    if (pageInPending || pending.size() >= kDeviceWriteBytes) SendPendingWithoutBlocking();
  } else if (pending.size() >= kFileBufferBytes) {
    WriteAllToFile();
  }
}

void FlushPrinterDevice() {
  if (device < 0) return;
  if (TakesEverything())
    WriteAllToFile();
  else
    SendPendingWithoutBlocking();
}

bool WaitForPrinterRoom(int milliseconds) {
  if (device < 0 || TakesEverything() || !refused) return false;
  pollfd out{device, POLLOUT, 0};
  return ::poll(&out, 1, milliseconds) > 0;
}

void ResetPrinterDevice() {
  if (kind == DeviceKind::Queue) {
    CloseDevice();
    pending.clear();
    spooling = true;
    spoolError = 0;
    spoolName = kSpoolTemplate;
    device = ::mkostemp(spoolName.data(), O_CLOEXEC);
    if (device < 0) SpoolFailed(errno);
    else ::unlink(spoolName.c_str());
    return;
  }
  FlushPrinterDevice();
  if (device >= 0 && IsPrinter()) ::ioctl(device, LPRESET);
}

bool PrinterIsQueue() { return kind == DeviceKind::Queue; }

const std::string& PrinterQueueName() { return queueName; }

QueueSpool TakePrinterQueueSpool() {
  QueueSpool spool;
  if (kind != DeviceKind::Queue || !spooling) return spool;
  WriteAllToFile();
  spooling = false;
  spool.Name = spoolName;
  spool.Error = spoolError;
  if (device < 0) return spool;
  spool.Fd = device;
  device = -1;
  if (::lseek(spool.Fd, 0, SEEK_SET) != 0) {
    spool.Error = errno;
    ::close(spool.Fd);
    spool.Fd = -1;
  }
  return spool;
}

void ClosePrinterDevice() {
  if (kind != DeviceKind::Queue) FlushPrinterDevice();
  CloseDevice();
  pending.clear();
  refused = false;
  pageInPending = false;
  spooling = false;
}

}  // namespace host
