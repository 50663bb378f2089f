// File handling shared by the builders and their command-line tools: whole-file reads
// that name the file and the system's reason on failure, and outputs that appear only
// when complete (written under a temporary name, renamed into place on success).
#pragma once
#include <stdint.h>
#include <string>

// Reads a whole regular file; false with "cannot read FILE: reason" (a directory
// included) in *pstrError.
bool ToolReadFile(const std::string& strFile, std::string& strOut, std::string* pstrError);

// Printable form of bytes for a message: control and non-ASCII bytes as \xNN, cut to
// uMax bytes of input with "..." after.
std::string ToolPrintable(const std::string& strBytes, size_t uMax = 40);

// An output file that exists under its own name only once Commit() succeeds; until
// then the bytes go to a temporary file beside it, removed on failure or destruction.
class CToolOutputFile {
public:
    CToolOutputFile() = default;
    ~CToolOutputFile();  // removes the temporary file unless committed
    CToolOutputFile(const CToolOutputFile&) = delete;
    CToolOutputFile& operator=(const CToolOutputFile&) = delete;

    // Creates the temporary file; false with "cannot create FILE: reason".
    bool Open(const std::string& strFile, std::string* pstrError);
    // Appends bytes; false with "cannot write FILE: reason".
    bool Write(const void* pData, size_t uSize, std::string* pstrError);
    // Overwrites bytes already written at uOffset (a header patched at the end).
    bool WriteAt(uint64_t uOffset, const void* pData, size_t uSize, std::string* pstrError);
    // Closes the temporary file and renames it over the final name.
    bool Commit(std::string* pstrError);

private:
    bool Fail(const char* szWhat, std::string* pstrError);
    void Discard();

    int m_nFd = -1;
    std::string m_strFile;
    std::string m_strTemp;
};
