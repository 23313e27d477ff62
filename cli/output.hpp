#pragma once

// Where the command line's output goes: standard output, or a file written
// under a temporary name in the same folder and renamed into place at the
// end, so that a run that fails leaves any earlier file untouched and never
// half a file. A run with several output files opens them all before it
// computes anything and puts them in place together (commitAll).

#include <chrono>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace flaron::cli {

class Output {
public:
    // Standard output when `path` is empty or "-". An existing device or
    // FIFO is written directly; a symbolic link to a file has the file it
    // names replaced. Throws OutputError when the file cannot be written (a
    // directory: "is a directory").
    // `option` names the output in an error: --output, --plot, --dxf.
    explicit Output(std::string path, std::string option = "--output");
    ~Output();  // an unfinished file output removes its temporary file
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Buffered; throws OutputError when the file cannot be written.
    void write(std::string_view bytes);
    // Sends what is buffered.
    void flush();
    // At the end of a row: sends what is buffered when a tenth of a second
    // has passed since the last send, so that rows stream as they are
    // computed without a system call for each.
    void rowDone();
    // Flushes, syncs and closes the file and renames it into place.
    void commit();

    // Commits every output, or none: each is flushed, synced and closed
    // first; then they are renamed into place one by one, each earlier file
    // kept under a hard link (or a copy) until all are in place. If a rename
    // fails, the files already renamed are put back as they were (or removed
    // where there was none) and the error is thrown. SIGTERM, SIGINT and
    // SIGHUP wait meanwhile: one that comes ends the run once every output
    // is in place (or put back), never with some outputs new and some old.
    static void commitAll(const std::vector<Output*>& outputs);

    const std::string& path() const { return path_; }

private:
    void send(std::string_view bytes);
    // Flushes, syncs and closes the temporary file.
    void seal();
    // The temporary file's mode: the target's when it exists (refused when
    // the user may not write it), else 0666 less the umask.
    void keepModeOf(bool exists);

    std::string path_;
    std::string option_;
    std::string targetPath_;  // where the temporary file is renamed to
    std::string temporaryPath_;
    bool direct_ = false;     // a device or FIFO, written in place
    int temporarySlot_ = -1;  // where a signal handler finds the temporary file
    int descriptor_ = 1;
    std::string pending_;
    bool committed_ = false;
    std::chrono::steady_clock::time_point lastSent_ = std::chrono::steady_clock::now();
};

// Whether two names reach one file, existing or not: the same file once
// every symbolic link is followed (a dangling link reaches the file it
// would create, as an output through it does), the same absolute path once
// normalised (./x.svg is x.svg), or the same device and inode (a hard
// link). Standard output ("-" or empty) is no file.
bool reachSameFile(const std::string& first, const std::string& second);

// Makes SIGTERM, SIGINT and SIGHUP remove every temporary file of the run
// and end it with status 128 + the signal's number.
void removeTemporariesOnSignals();
// A temporary file of the run (an output's, a CAD writer's scratch file) in
// the table the signal handler removes: its slot, or -1 where none is free;
// and the slot freed, once the file is gone or in place.
int registerTemporary(const char* path);
void releaseTemporary(int slot);

// An output that failed: one line for standard error.
class OutputError : public std::exception {
public:
    explicit OutputError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

}  // namespace flaron::cli
