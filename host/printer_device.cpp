// The printer device LPT1: opening without blocking, the status byte, the
// bytes kept while the device cannot take them, the reset request.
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

#include "host/dos_path.h"
#include "host/exit.h"
#include "host/io.h"
#include "host/run_time_errors.h"

namespace host {
namespace {

enum class DeviceKind { RegularFile, Pipe, ParallelPrinter, UsbPrinter, OtherDevice };

// Device numbers of the Linux printer drivers.
constexpr unsigned kParallelPrinterMajor = 6;
constexpr unsigned kUsbPrinterMajor = 180;

// What a regular file collects before it is written without being asked.
constexpr size_t kFileBufferBytes = 64 * 1024;

std::string devicePath;
int device = -1;
DeviceKind kind = DeviceKind::RegularFile;
std::string pending;  // bytes sent that the device has not taken yet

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

bool TryOpen() {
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

// A regular file takes everything; only a failure stops it.
void WriteAllToFile() {
  if (!WriteAll(device, {reinterpret_cast<const uint8_t*>(pending.data()), pending.size()})) WriteFailed(errno);
  pending.clear();
}

// Sends what the pipe or device takes now and keeps the rest.
void SendPendingWithoutBlocking() {
  while (device >= 0 && !pending.empty()) {
    ssize_t count = ::write(device, pending.data(), pending.size());
    if (count > 0) {
      pending.erase(0, static_cast<size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count == 0 || errno == EAGAIN) return;
    if (kind == DeviceKind::Pipe && errno == EPIPE) {
      CloseDevice();  // the reader went away; the next status test opens again
      return;
    }
    // A printer out of paper or off line refuses the write; its status
    // says so and the bytes wait.
    if (IsPrinter() && (errno == EIO || errno == ENOSPC)) return;
    WriteFailed(errno);
  }
}

uint8_t PipeStatus() {
  pollfd out{device, POLLOUT, 0};
  if (::poll(&out, 1, 0) < 0) return kPrinterBusyStatus;
  if ((out.revents & (POLLERR | POLLHUP)) != 0) {
    CloseDevice();
    return kPrinterNotSelectedStatus;
  }
  return (out.revents & POLLOUT) != 0 ? kPrinterReadyStatus : kPrinterBusyStatus;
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

void OpenPrinterDevice(const std::string& path) {
  ClosePrinterDevice();
  // A pipe whose reader is gone must fail the write, not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  devicePath = path;
  TryOpen();
}

uint8_t PrinterStatusByte() {
  if (device < 0 && !TryOpen()) return kPrinterNotSelectedStatus;
  if (kind == DeviceKind::RegularFile) return kPrinterReadyStatus;
  SendPendingWithoutBlocking();
  if (device < 0) return kPrinterNotSelectedStatus;
  uint8_t status = kPrinterReadyStatus;
  if (kind == DeviceKind::Pipe)
    status = PipeStatus();
  else if (IsPrinter())
    status = PrinterDeviceStatus();
  if (status == kPrinterReadyStatus && !pending.empty()) return kPrinterBusyStatus;
  return status;
}

void SendPrinterByte(uint8_t byte) {
  pending.push_back(static_cast<char>(byte));
  if (device < 0) return;
  if (kind != DeviceKind::RegularFile)
    SendPendingWithoutBlocking();
  else if (pending.size() >= kFileBufferBytes)
    WriteAllToFile();
}

void FlushPrinterDevice() {
  if (device < 0) return;
  if (kind == DeviceKind::RegularFile)
    WriteAllToFile();
  else
    SendPendingWithoutBlocking();
}

void ResetPrinterDevice() {
  FlushPrinterDevice();
  if (device >= 0 && IsPrinter()) ::ioctl(device, LPRESET);
}

void ClosePrinterDevice() {
  FlushPrinterDevice();
  CloseDevice();
  pending.clear();
}

}  // namespace host
