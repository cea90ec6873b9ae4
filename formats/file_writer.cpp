#include "formats/file_writer.h"
#include "formats/translate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace veskarin {

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A device or a pipe at the name is written into as it is: it holds no file that could be
// left half written, and it cannot be replaced.  A link to one (/dev/stdout is one) is
// followed only where another user cannot have planted it: a link in a folder every user may
// write to (with the sticky bit, as /tmp) counts only when it is ours or the folder owner's,
// as the kernel's protected_symlinks has it.
bool IsStream(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode)) {
        struct stat folder {};
        if (::stat(FolderOf(path).c_str(), &folder) != 0) return false;
        const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
        if (shared && st.st_uid != ::geteuid() && st.st_uid != folder.st_uid) return false;
        if (::stat(path.c_str(), &st) != 0) return false;
    }
    return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

}  // namespace

FileWriter::FileWriter(std::string path, mode_t newFileMode)
    : m_path(std::move(path)), m_newFileMode(newFileMode) {
    if (IsStream(m_path)) {
        m_stream = true;
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0) m_error = errno ? errno : EIO;
        return;
    }
    const std::string folder = FolderOf(m_path);
    m_temp = folder + (folder.ends_with('/') ? "" : "/") + "." + NameOf(m_path) + ".XXXXXX";
    // mkstemp creates the file exclusively (O_EXCL), readable by the user alone.
    m_fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno ? errno : EIO;
        m_temp.clear();
    }
}

FileWriter::~FileWriter() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_committed && !m_temp.empty()) ::unlink(m_temp.c_str());
}

void FileWriter::Failed(int err) {
    if (m_error == 0) m_error = err ? err : EIO;
}

bool FileWriter::Write(std::string_view bytes) {
    while (ok() && !bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Failed(n < 0 ? errno : ENOSPC);
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return ok();
}

bool FileWriter::Commit() {
    if (!ok()) return false;
    if (m_stream) {
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0) Failed(errno);
        m_committed = m_error == 0;
        return m_committed;
    }
    // A file that is replaced keeps its permissions (the file itself, not what a link at its
    // name points to); a new one gets those asked for, under the umask.
    struct stat old {};
    mode_t mode;
    if (::lstat(m_path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = m_newFileMode & ~mask;
    }
    if (::fchmod(m_fd, mode) != 0) Failed(errno);
    if (ok() && ::fsync(m_fd) != 0) Failed(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) Failed(errno);
    if (m_error == 0 && std::rename(m_temp.c_str(), m_path.c_str()) != 0) Failed(errno);
    if (m_error != 0) return false;
    m_committed = true;
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(FolderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, int& error,
                    mode_t newFileMode) {
    FileWriter file(path, newFileMode);
    const bool done = file.Write(bytes) && file.Commit();
    error = file.error();
    return done;
}

std::string FileErrorReason(int error) {
    switch (error) {
    case ENOENT: return Tr("папка не существует");
    case EACCES:
    case EPERM: return Tr("нет прав на запись");
    case ENOSPC:
    case EDQUOT: return Tr("на диске нет места");
    case EROFS: return Tr("диск доступен только для чтения");
    case EISDIR: return Tr("это папка, а не файл");
    case 0: return Tr("ошибка записи");
    default: return std::strerror(error);
    }
}

}  // namespace veskarin
