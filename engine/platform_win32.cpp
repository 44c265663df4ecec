// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// The file layer's system calls on Windows: the ...W functions only, every
// path turned from UTF-8 into UTF-16 and made absolute in the \\?\ form, so
// that no name is cut at 260 characters.
#include "engine/os_files.h"
#include "engine/os_network.h"
#include "engine/os_threads.h"
#include "engine/os_waiting.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <string_view>

#include "engine/utf16.h"

namespace engine::platform {
namespace {

bool starts_with(const std::wstring& text, std::wstring_view start) { return text.rfind(start, 0) == 0; }

// `path` as Win32 takes it: absolute (GetFullPathNameW also turns "/" into
// "\" and drops "." and ".."), with the \\?\ start that lifts the limit of
// 260 characters. A device ("NUL", "\\.\COM1") stays a device name.
std::wstring system_path(const std::string& path) {
  std::wstring name = to_wide(path);
  if (name.empty() || starts_with(name, L"\\\\?\\") || starts_with(name, L"\\\\.\\")) return name;
  DWORD size = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (size == 0) return name;
  std::wstring full(size, L'\0');
  size = ::GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
  if (size == 0 || size >= full.size()) return name;
  full.resize(size);
  if (starts_with(full, L"\\\\?\\") || starts_with(full, L"\\\\.\\")) return full;
  if (starts_with(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\...
  return L"\\\\?\\" + full;
}

bool is_device(const std::wstring& name) { return starts_with(name, L"\\\\.\\"); }

// Windows holds no name longer than 255 characters, nor a path longer than
// 32,767; it would only say that no such file exists.
bool too_long(const std::wstring& name) {
  if (name.size() > 32767) return true;
  std::size_t start = 0;
  for (std::size_t end; (end = name.find(L'\\', start)) != std::wstring::npos; start = end + 1)
    if (end - start > 255) return true;
  return name.size() - start > 255;
}

HANDLE handle_of(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

FileIdentity identity_from(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

ErrorCode last_error() { return static_cast<ErrorCode>(::GetLastError()); }

// An existing file or folder opened only to be looked at, every sharing allowed.
HANDLE open_to_look(const std::wstring& name) {
  return ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Six characters for a temporary file's name that another run is unlikely to
// pick at the same moment; the exclusive creation is what makes it safe.
std::string random_suffix() {
  static LONG counter = 0;
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  std::uint64_t x = static_cast<std::uint64_t>(now.QuadPart) ^ (std::uint64_t{::GetCurrentProcessId()} << 32) ^
                    (static_cast<std::uint64_t>(::InterlockedIncrement(&counter)) * 0x9E3779B97F4A7C15ULL);
  std::string suffix;
  for (std::size_t i = 0; i < kTemporarySuffix; ++i) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDULL;
    x ^= x >> 33;
    suffix += kTemporaryLetters[x % kTemporaryLetters.size()];
  }
  return suffix;
}

}  // namespace

ErrorCode path_kind(const std::string& path, PathKind& kind) {
  const std::wstring name = system_path(path);
  if (too_long(name)) return ERROR_FILENAME_EXCED_RANGE;
  if (is_device(name)) {
    kind = PathKind::Other;
    return 0;
  }
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    switch (const DWORD error = ::GetLastError()) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_INVALID_NAME:  // a name Windows cannot hold ("a?b.adi") names no file
      case ERROR_DIRECTORY:
      case ERROR_BAD_NETPATH:
      case ERROR_BAD_NET_NAME:
        kind = PathKind::Missing;
        return 0;
      default:
        return static_cast<ErrorCode>(error);
    }
  }
  kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::Directory : PathKind::Regular;
  return 0;
}

bool is_directory(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(system_path(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool identity_of(const std::string& path, FileIdentity& out) {
  const HANDLE file = open_to_look(system_path(path));
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = ::GetFileInformationByHandle(file, &info) != 0;
  ::CloseHandle(file);
  if (known) out = identity_from(info);
  return known;
}

namespace {

void state_from(const BY_HANDLE_FILE_INFORMATION& info, FileState& out) {
  out.exists = true;
  out.identity = identity_from(info);
  out.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  out.modified = static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                           info.ftLastWriteTime.dwLowDateTime);
  out.links = info.nNumberOfLinks;
}

}  // namespace

ErrorCode state_of(const std::string& path, FileState& out) {
  out = FileState{};
  const HANDLE file = open_to_look(system_path(path));
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : static_cast<ErrorCode>(error);
  }
  const ErrorCode error = state_of(reinterpret_cast<FileHandle>(file), out);
  ::CloseHandle(file);
  return error;
}

ErrorCode state_of(FileHandle file, FileState& out) {
  out = FileState{};
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileInformationByHandle(handle_of(file), &info) == 0) return last_error();
  state_from(info, out);
  return 0;
}

std::string resolved_path(const std::string& path) {
  // The file itself is never opened here: a file open in another program,
  // even for a moment, cannot be replaced on Windows. Its folder is resolved
  // (links and case as the disk has them), its name given the case it has
  // on the disk; a link at the file's own name is not followed.
  const std::wstring name = system_path(path);
  const std::size_t separator = name.find_last_of(L'\\');
  if (separator == std::wstring::npos) return path;
  std::wstring file = name.substr(separator + 1);
  WIN32_FIND_DATAW found;
  if (const HANDLE search = ::FindFirstFileW(name.c_str(), &found); search != INVALID_HANDLE_VALUE) {
    if (std::wcslen(found.cFileName) == file.size()) file = found.cFileName;
    ::FindClose(search);
  }
  // A drive's root keeps its separator ("C:" alone is the drive's current folder).
  const bool root = separator > 0 && name[separator - 1] == L':';
  const HANDLE folder = open_to_look(name.substr(0, root ? separator + 1 : separator));
  if (folder == INVALID_HANDLE_VALUE) return path;
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = ::GetFinalPathNameByHandleW(folder, full.data(), static_cast<DWORD>(full.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0) {
      full.clear();
      break;
    }
    if (size < full.size()) {
      full.resize(size);
      break;
    }
    full.resize(size + 1);
  }
  ::CloseHandle(folder);
  if (full.empty()) return path;
  if (full.back() != L'\\') full += L'\\';
  return from_wide(full + file);
}

ErrorCode open_lock(const std::string& path, FileHandle& out, bool& again) {
  again = false;
  const std::wstring name = system_path(path);
  // DELETE too: the holder deletes the file through its own handle before it lets go.
  const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_ACCESS_DENIED) {
      // A file being deleted (the holder before lets go) cannot be opened,
      // but its name is still listed: that is a wait, not a folder where
      // nothing can be created.
      WIN32_FIND_DATAW found;
      if (const HANDLE search = ::FindFirstFileW(name.c_str(), &found); search != INVALID_HANDLE_VALUE) {
        ::FindClose(search);
        again = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
      }
    }
    return static_cast<ErrorCode>(error);
  }
  out = reinterpret_cast<FileHandle>(file);
  return 0;
}

ErrorCode try_lock(FileHandle lock, bool& taken) {
  OVERLAPPED at{};
  taken = ::LockFileEx(handle_of(lock), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
  if (taken) return 0;
  const DWORD error = ::GetLastError();
  return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? 0 : static_cast<ErrorCode>(error);
}

bool lock_still_named(FileHandle lock, const std::string& path) {
  FILE_STANDARD_INFO standard{};
  if (::GetFileInformationByHandleEx(handle_of(lock), FileStandardInfo, &standard, sizeof standard) != 0 &&
      standard.DeletePending)
    return false;  // the holder before deleted it: the name goes once every handle is closed
  BY_HANDLE_FILE_INFORMATION held;
  if (::GetFileInformationByHandle(handle_of(lock), &held) == 0) return true;  // nothing to tell by
  const HANDLE named = open_to_look(system_path(path));
  if (named == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // Gone, or another file being deleted under the name: not this one.
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_ACCESS_DENIED;
  }
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = ::GetFileInformationByHandle(named, &info) != 0;
  ::CloseHandle(named);
  return !known || identity_from(info) == identity_from(held);
}

void release_lock(FileHandle lock, const std::string&) noexcept {
  // Deleted while still locked: the name goes when the last handle on the
  // file is closed, and a run that took the lock in between sees it
  // deleted (lock_still_named()).
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  ::SetFileInformationByHandle(handle_of(lock), FileDispositionInfo, &disposition, sizeof disposition);
  ::CloseHandle(handle_of(lock));
}

// A new file takes the rights its folder passes on, as every file written there does.
ErrorCode copy_permissions(FileHandle, FileHandle) { return 0; }

ErrorCode open_source(const std::string& path, OpenedSource& out, Sharing sharing) {
  // Others may read the file while it is converted, but not write it,
  // unless it is shared with everyone.
  const DWORD share =
      sharing == Sharing::Everyone ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : FILE_SHARE_READ;
  const HANDLE file = ::CreateFileW(system_path(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return last_error();
  out.file = reinterpret_cast<FileHandle>(file);
  out.regular = false;
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(file) != FILE_TYPE_DISK) return 0;
  if (::GetFileInformationByHandle(file, &info) == 0) {
    const ErrorCode error = last_error();
    ::CloseHandle(file);
    out.file = kNoFile;
    return error;
  }
  out.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  out.identity = identity_from(info);
  out.regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  return 0;
}

ErrorCode open_bytes(const std::string& bytes, OpenedSource& out) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (::GetTempPathW(MAX_PATH + 1, folder) == 0 || ::GetTempFileNameW(folder, L"trv", 0, name) == 0)
    return last_error();
  const HANDLE file = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const ErrorCode error = last_error();
    ::DeleteFileW(name);
    return error;
  }
  for (std::size_t at = 0; at < bytes.size();) {
    DWORD put = 0;
    const DWORD part = bytes.size() - at > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size() - at);
    if (::WriteFile(file, bytes.data() + at, part, &put, nullptr) == 0) {
      const ErrorCode error = last_error();
      ::CloseHandle(file);
      return error;
    }
    at += put;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileInformationByHandle(file, &info) == 0) {
    const ErrorCode error = last_error();
    ::CloseHandle(file);
    return error;
  }
  out.file = reinterpret_cast<FileHandle>(file);
  out.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  out.identity = identity_from(info);
  out.regular = true;
  return 0;
}

std::int64_t read_at(FileHandle file, unsigned char* into, std::size_t size, std::uint64_t position,
                     ErrorCode& error) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(position);
  at.OffsetHigh = static_cast<DWORD>(position >> 32);
  DWORD got = 0;
  const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  error = 0;
  if (::ReadFile(handle_of(file), into, wanted, &got, &at) == 0) {
    const DWORD failure = ::GetLastError();
    if (failure == ERROR_HANDLE_EOF) return 0;
    error = static_cast<ErrorCode>(failure);
    return -1;
  }
  return got;
}

ErrorCode create_temporary(const std::string& start, std::string& path, FileHandle& file) {
  for (int attempt = 0;; ++attempt) {
    const std::string name = start + random_suffix();
    // No sharing: no other program opens it while it is written.
    const HANDLE created = ::CreateFileW(system_path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created != INVALID_HANDLE_VALUE) {
      path = name;
      file = reinterpret_cast<FileHandle>(created);
      return 0;
    }
    const DWORD error = ::GetLastError();
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == 100)
      return static_cast<ErrorCode>(error);
  }
}

// Windows keeps no unnamed files: the temporary file is named from the start.
ErrorCode name_temporary(const std::string&, FileHandle, std::string&) { return 0; }

void remove_leftovers(const std::string& start) noexcept {
  const std::size_t name = start.find_last_of("\\/");
  const std::string folder = name == std::string::npos ? std::string() : start.substr(0, name + 1);
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(system_path(start + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  const std::size_t length = to_wide(start.substr(name == std::string::npos ? 0 : name + 1)).size() + kTemporarySuffix;
  do {
    // A run that is writing one has it open without sharing: it cannot be removed.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && std::wcslen(found.cFileName) == length)
      ::DeleteFileW(system_path(folder + from_wide(found.cFileName)).c_str());
  } while (::FindNextFileW(search, &found) != 0);
  ::FindClose(search);
}

ErrorCode write_all(FileHandle file, const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD part = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD put = 0;
    if (::WriteFile(handle_of(file), data, part, &put, nullptr) == 0) return last_error();
    if (put == 0) return ERROR_DISK_FULL;
    data += put;
    size -= put;
  }
  return 0;
}

ErrorCode sync_data(FileHandle file) { return ::FlushFileBuffers(handle_of(file)) != 0 ? 0 : last_error(); }

ErrorCode make_empty(FileHandle file) {
  LARGE_INTEGER start{};
  if (::SetFilePointerEx(handle_of(file), start, nullptr, FILE_BEGIN) == 0) return last_error();
  return ::SetEndOfFile(handle_of(file)) != 0 ? 0 : last_error();
}

ErrorCode close_file(FileHandle file) { return ::CloseHandle(handle_of(file)) != 0 ? 0 : last_error(); }

ErrorCode replace_file(const std::string& from, const std::string& to) {
  const std::wstring target = system_path(to);
  // A log made read-only is kept so, as Windows keeps such files: the user
  // takes the attribute off to have it replaced.
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return ERROR_FILE_READ_ONLY;
  if (::MoveFileExW(system_path(from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
    return 0;
  const DWORD error = ::GetLastError();
  if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
    // Refused: because another program holds the log open (Windows says
    // "access denied" then), or for want of rights? Asking for the right to
    // delete it, with every sharing allowed, tells.
    const HANDLE probe = ::CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_SHARING_VIOLATION) return ERROR_SHARING_VIOLATION;
    } else {
      ::CloseHandle(probe);
    }
  }
  return static_cast<ErrorCode>(error);
}

// MoveFileExW's MOVEFILE_WRITE_THROUGH returns once the new name is on the disk.
ErrorCode sync_folder(const std::string&) { return 0; }

// Windows moves a woken thread to an idle processor itself.
int current_processor() noexcept { return -1; }
void keep_off_processor(int) noexcept {}

// Windows has no such call for new private memory: its pages come as they
// are first written.
void prepare_memory(void*, std::size_t) noexcept {}

void remove_file(const std::string& path) noexcept { ::DeleteFileW(system_path(path).c_str()); }

SystemReason reason_of(ErrorCode error) {
  const auto kind = [](SystemError k) { return SystemReason{k, {}, false, 0}; };
  switch (static_cast<DWORD>(error)) {
    case ERROR_FILE_NOT_FOUND: return kind(SystemError::NoSuchFile);
    case ERROR_PATH_NOT_FOUND: return kind(SystemError::NoSuchFolder);
    case ERROR_ACCESS_DENIED: return kind(SystemError::AccessDenied);
    case ERROR_SHARING_VIOLATION:
      return kind(SystemError::SharingViolation);
    case ERROR_LOCK_VIOLATION:
      return kind(SystemError::LockViolation);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return kind(SystemError::DiskFull);
    case ERROR_FILE_TOO_LARGE: return kind(SystemError::FileTooLarge);
    case ERROR_FILENAME_EXCED_RANGE: return kind(SystemError::NameTooLong);
    case ERROR_INVALID_NAME: return kind(SystemError::InvalidName);
    case ERROR_DIRECTORY: return kind(SystemError::NotAFolder);
    case ERROR_FILE_READ_ONLY:
      return kind(SystemError::ReadOnlyFile);
    case ERROR_WRITE_PROTECT: return kind(SystemError::WriteProtected);
    case ERROR_NOT_READY: return kind(SystemError::NotReady);
    case ERROR_CRC:
    case ERROR_IO_DEVICE: return kind(SystemError::IoDevice);
    case ERROR_TOO_MANY_OPEN_FILES: return kind(SystemError::TooManyOpenFiles);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return kind(SystemError::OutOfMemory);
    case ERROR_NOT_SAME_DEVICE: return kind(SystemError::CrossDevice);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return kind(SystemError::AlreadyExists);
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return kind(SystemError::NetPathNotFound);
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR: return kind(SystemError::NetConnectionLost);
    case ERROR_DEV_NOT_EXIST: return kind(SystemError::NoDevice);
    case ERROR_OPERATION_ABORTED: return kind(SystemError::Interrupted);
    default: break;
  }
  // The system's own words, in the language of this Windows.
  wchar_t* text = nullptr;
  const DWORD size = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words(text, size);
  if (text != nullptr) ::LocalFree(text);
  while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' || words.back() == L' ' || words.back() == L'.'))
    words.pop_back();
  return SystemReason{SystemError::Other, from_wide(words), true, static_cast<unsigned long>(static_cast<DWORD>(error))};
}

namespace {

// Set when a stop is asked for; the console's handler waits on `idle`, set
// while no change is under way (between two waits).
HANDLE stop_event = nullptr;
HANDLE idle_event = nullptr;

BOOL WINAPI on_console(DWORD event) {
  ::SetEvent(stop_event);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;  // the wait ends: the follower stops
  // The console closed, a logoff, a shutdown: the process ends when this
  // returns, so a change under way is waited for first (the system gives
  // some five seconds).
  ::WaitForSingleObject(idle_event, 4500);
  return TRUE;
}

}  // namespace

ChangeWaiter::ChangeWaiter() {
  stop_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  idle_event = ::CreateEventW(nullptr, TRUE, TRUE, nullptr);
  ::SetConsoleCtrlHandler(on_console, TRUE);
}

ChangeWaiter::~ChangeWaiter() {
  ::SetConsoleCtrlHandler(on_console, FALSE);
  for (void* change : changes_)
    if (change != nullptr) ::FindCloseChangeNotification(change);
  if (datagrams_ != nullptr && owns_datagrams_) ::CloseHandle(datagrams_);
  ::SetEvent(idle_event);  // a handler still waiting goes on
}

void ChangeWaiter::watch(const std::string& folder) {
  const std::string name = folder.empty() ? "." : folder;
  if (std::find(folders_.begin(), folders_.end(), name) != folders_.end()) return;
  folders_.push_back(name);
  changes_.push_back(nullptr);
  try_watch();
}

void ChangeWaiter::try_watch() {
  for (std::size_t i = 0; i < folders_.size() && i < kMostFolders; ++i) {
    if (changes_[i] != nullptr) continue;
    const HANDLE change = ::FindFirstChangeNotificationW(
        system_path(folders_[i]).c_str(), FALSE,
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
    if (change != INVALID_HANDLE_VALUE) changes_[i] = change;
  }
}

void ChangeWaiter::watch(const DatagramSocket& socket) {
  if (datagrams_ == nullptr) datagrams_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::WSAEventSelect(static_cast<SOCKET>(socket.handle()), datagrams_, FD_READ);
}

ChangeWaiter::Wake ChangeWaiter::wait(int milliseconds) {
  if (::WaitForSingleObject(stop_event, 0) == WAIT_OBJECT_0) return Wake::Stop;
  try_watch();
  ::SetEvent(idle_event);
  if (datagrams_ != nullptr && ::WaitForSingleObject(datagrams_, 0) == WAIT_OBJECT_0) {
    ::ResetEvent(datagrams_);  // before the datagrams are taken: one that comes after sets it again
    ::ResetEvent(idle_event);
    return Wake::Datagram;
  }
  HANDLE handles[MAXIMUM_WAIT_OBJECTS] = {stop_event, datagrams_ != nullptr ? datagrams_ : stop_event};
  DWORD count = 2;
  std::size_t watched[MAXIMUM_WAIT_OBJECTS] = {};  // the folder of each handle after the first two
  for (std::size_t i = 0; i < changes_.size() && count < MAXIMUM_WAIT_OBJECTS; ++i)
    if (changes_[i] != nullptr) {
      watched[count] = i;
      handles[count++] = changes_[i];
    }
  const DWORD woken = ::WaitForMultipleObjects(count, handles, FALSE, static_cast<DWORD>(milliseconds > 0 ? milliseconds : 0));
  ::ResetEvent(idle_event);
  if (::WaitForSingleObject(stop_event, 0) == WAIT_OBJECT_0) {
    ::SetEvent(idle_event);  // nothing more is done: a handler waiting may let the process end
    return Wake::Stop;
  }
  if (woken == WAIT_OBJECT_0 + 1 && datagrams_ != nullptr) {
    ::ResetEvent(datagrams_);
    return Wake::Datagram;
  }
  if (woken >= WAIT_OBJECT_0 + 2 && woken < WAIT_OBJECT_0 + count) {
    void*& change = changes_[watched[woken - WAIT_OBJECT_0]];
    if (::FindNextChangeNotification(change) == 0) {  // the folder went: watched again once it is back
      ::FindCloseChangeNotification(change);
      change = nullptr;
    }
    return Wake::Notice;
  }
  return Wake::Time;
}

bool ChangeWaiter::stop_asked() const { return ::WaitForSingleObject(stop_event, 0) == WAIT_OBJECT_0; }

DatagramSocket::~DatagramSocket() {
  if (socket_ != -1) ::closesocket(static_cast<SOCKET>(socket_));
}

ErrorCode DatagramSocket::listen(std::uint32_t address, std::uint16_t port, bool lan, int& joined) {
  joined = 0;
  static const bool started = [] {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) return static_cast<ErrorCode>(WSANOTINITIALISED);
  const SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) return static_cast<ErrorCode>(::WSAGetLastError());
  const bool multicast = (address >> 28) == 0xe;
  const BOOL on = TRUE;
  // Room for a burst while it is taken.
  ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&kReceiveBuffer), sizeof kReceiveBuffer);
  // A group's port is shared; any other is this program's alone.
  ::setsockopt(s, SOL_SOCKET, multicast ? SO_REUSEADDR : SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on),
               sizeof on);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = multicast ? htonl(INADDR_ANY) : htonl(address);  // Windows binds no group's address
  if (::bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
    const int error = ::WSAGetLastError();
    ::closesocket(s);
    return static_cast<ErrorCode>(error);
  }
  if (multicast) {
    const auto join = [&](std::uint32_t interface_address) {
      ip_mreq request{};
      request.imr_multiaddr.s_addr = htonl(address);
      request.imr_interface.s_addr = htonl(interface_address);
      if (::setsockopt(s, IPPROTO_IP, IP_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&request), sizeof request) == 0)
        ++joined;
    };
    join(INADDR_LOOPBACK);
    if (lan) join(INADDR_ANY);  // the system's default interface
  }
  u_long nonblocking = 1;
  ::ioctlsocket(s, FIONBIO, &nonblocking);
  socket_ = static_cast<std::intptr_t>(s);
  return 0;
}

std::int64_t DatagramSocket::receive(unsigned char* into, std::size_t size) {
  if (socket_ == -1) return -1;
  const int got = ::recv(static_cast<SOCKET>(socket_), reinterpret_cast<char*>(into), static_cast<int>(size), 0);
  if (got >= 0) return got;
  return ::WSAGetLastError() == WSAEMSGSIZE ? static_cast<std::int64_t>(size) : -1;
}

bool DatagramSocket::wait_for_datagram(int milliseconds) const {
  if (socket_ == -1) return false;
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(static_cast<SOCKET>(socket_), &readable);
  const int wait = std::max(milliseconds, 0);
  timeval timeout{wait / 1000, (wait % 1000) * 1000};
  return ::select(0, &readable, nullptr, nullptr, &timeout) > 0;
}

int DatagramSocket::receive_buffer() const {
  int size = 0;
  int length = sizeof size;
  if (socket_ == -1 || ::getsockopt(static_cast<SOCKET>(socket_), SOL_SOCKET, SO_RCVBUF,
                                    reinterpret_cast<char*>(&size), &length) != 0)
    return 0;
  return size;
}

Wakeup::Wakeup() : handle_(reinterpret_cast<std::intptr_t>(::CreateEventW(nullptr, TRUE, FALSE, nullptr))) {}
Wakeup::~Wakeup() {
  if (handle_ != 0 && handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}
void Wakeup::notify() { ::SetEvent(reinterpret_cast<HANDLE>(handle_)); }
void Wakeup::clear() { ::ResetEvent(reinterpret_cast<HANDLE>(handle_)); }

void ChangeWaiter::watch(const Wakeup& wakeup) {
  if (datagrams_ != nullptr && owns_datagrams_) ::CloseHandle(datagrams_);
  datagrams_ = reinterpret_cast<HANDLE>(wakeup.handle());
  owns_datagrams_ = false;
}

bool address_in_use(ErrorCode error) {
  return error == static_cast<ErrorCode>(WSAEADDRINUSE) || error == static_cast<ErrorCode>(WSAEACCES);
}

}  // namespace engine::platform
