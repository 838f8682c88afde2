// Whole transfers between a file and memory: each goes on after an
// interruption (EINTR) and after a partial transfer until every byte is
// through.  The record files, TACCESS.ERR, the configuration, the installer
// and the console all read and write through these.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace host {

// Called after an interruption, before the transfer goes on (the console
// looks at the end flags of its signals there).
using InterruptionCheck = void (*)();

// False when a transfer fails first (errno set), or when the file ends or
// a transfer takes nothing (a full disk) first (errno 0).
bool ReadAll(int fd, std::span<uint8_t> bytes);
bool WriteAll(int fd, std::span<const uint8_t> bytes, InterruptionCheck check = nullptr);

// The same at an offset of the file, which keeps its position.
bool ReadAllAt(int fd, std::span<uint8_t> bytes, off_t offset);
bool WriteAllAt(int fd, std::span<const uint8_t> bytes, off_t offset);

// Commits to the disk the directory that holds the file at a host path, so
// that a file made or renamed there survives a power cut.  A file system
// that cannot commit directories (EINVAL) counts as committed.
bool SyncDirectoryOf(std::string_view hostPath);

}  // namespace host
