#pragma once
// The one way the program writes a file: the bytes go to a temporary file created
// exclusively in the target's folder, are flushed to the disk, and the temporary file is
// then renamed over the target.  A failure anywhere (a full disk, a folder without rights)
// leaves the old file whole and no temporary file behind; a symbolic link at the target's
// name is replaced by the new file, never followed, so a link planted in a shared folder
// cannot make the program overwrite another file.  A device or a pipe at the name (the
// companion's -o /dev/stdout) is written into directly.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace veskarin {

// The permission bits of a file written for the first time: the user's umask applies to
// kOrdinaryFile; a file holding a secret is readable by its owner alone.  A file that is
// replaced keeps its own permissions.
inline constexpr mode_t kOrdinaryFile = 0666;
inline constexpr mode_t kPrivateFile = 0600;

class FileWriter {
public:
    // Creates the temporary file beside `path`.
    explicit FileWriter(std::string path, mode_t newFileMode = kOrdinaryFile);
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    // Removes the temporary file unless Commit succeeded.
    ~FileWriter();

    // False once anything failed; error() then holds the errno of the first failure.
    bool ok() const { return m_fd >= 0 && m_error == 0; }
    int error() const { return m_error; }

    bool Write(std::string_view bytes);
    // Flushes, closes and renames the temporary file over the target.
    bool Commit();

private:
    void Failed(int err);

    std::string m_path;
    std::string m_temp;
    mode_t m_newFileMode;
    int m_fd = -1;
    int m_error = 0;
    bool m_committed = false;
    bool m_stream = false;  // a device or a pipe, written into directly
};

// The whole content of the file at `path`, through a FileWriter; false (with the errno in
// `error`) when it could not be written, the old file then untouched.
bool WriteWholeFile(const std::string& path, std::string_view bytes, int& error,
                    mode_t newFileMode = kOrdinaryFile);

// Why a file could not be written, in the operator's words.
std::string FileErrorReason(int error);

}  // namespace veskarin
